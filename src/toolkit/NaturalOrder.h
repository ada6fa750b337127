#pragma once

#include <QByteArray>

#include <vector>

// The order of the file and folder lists: natural (IMG_2 before IMG_10) and
// case-insensitive, the same in every locale. Works on the names' native bytes.
namespace rb {

// < 0, 0 or > 0. Total: names that differ only in case or leading zeros still compare
// unequal, in a fixed order.
int NaturalCompare(const QByteArray &a, const QByteArray &b);

inline bool NaturalLess(const QByteArray &a, const QByteArray &b) { return NaturalCompare(a, b) < 0; }

// Sorts into NaturalCompare's order, faster than std::sort with NaturalLess on large
// lists: each name is first turned into a key that plain byte comparison orders.
void NaturalSort(std::vector<QByteArray> &names);

}  // namespace rb
