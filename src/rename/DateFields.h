#pragma once

#include "LocalClock.h"

#include <QString>

#include <vector>

// The date fields of 日時を名前に入れる: "{YYYY}", "{MM}", "{DD}" and the others in the head
// or the tail, each filled in from the date a file is numbered by. Any other text in braces
// stays as typed, as does all of the text where the fields are off.
namespace rb::rename {

enum class DateField : quint8 { Year, ShortYear, Month, Day, Hour, Minute, Second, Camera };

// One field as the user types it and as ヘルプ → 日時の記号 explains it.
struct DateFieldName {
  DateField field;
  QString token;  // with its braces: "{YYYY}"
  QString meaning;
};

// Every field, in the order the help lists them.
const std::vector<DateFieldName> &DateFieldNames();

// A head or a tail with its fields found.
class DateFields {
 public:
  explicit DateFields(const QString &text);

  bool any() const { return m_fields > 0; }
  bool has(DateField field) const;
  // The text with each field filled in from `at` and `camera` (what {カメラ} becomes).
  QString filled(const WallTime &at, const QString &camera) const;

 private:
  struct Piece {
    bool isField = false;
    DateField field = DateField::Year;
    qsizetype from = 0, size = 0;  // where `m_text` holds it: text that stands as typed
  };
  QString m_text;
  std::vector<Piece> m_pieces;
  int m_fields = 0;
};

// What {カメラ} becomes for a camera's model: the model with every character no name in the
// folder may hold ("/", NUL, and what the volume refuses besides) as "_", or "不明" for a
// picture that names none.
QString CameraInName(const QString &model, const QString &refusedCharacters);

}  // namespace rb::rename
