#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace rb {

// What a file list shows and what the commands read: the files of one folder that match
// the pattern, in natural, case-insensitive order (IMG_2 before IMG_10) in every locale,
// hidden files left out; the selection and the current item (the one with the focus).
// Listing is synchronous: after setPath, setPattern or Refresh the list is complete.
//
// A change made here raises no handler: the view repaints (the signals below), and the
// code that made the change calls whatever must follow. Only the view's own handling of
// the user's clicks and keys tells the window that the user acted (FileListBox::Click).
// An index out of range fails with Failure::InvalidPropertyValue (380).
class FileListModel : public QObject {
  Q_OBJECT

 public:
  enum class Selection { Single, Extended };

  explicit FileListModel(Selection mode, QObject *parent = nullptr);
  ~FileListModel() override;

  Selection mode() const { return m_mode; }

  // The folder, "/"-separated, with a trailing separator only at a root ("/", "C:\").
  // A folder that does not exist or cannot be read fails (Failure) and the list stays.
  QString Path() const { return m_path; }
  void setPath(const QString &folder);

  // ";"-joined wildcards ("*.jpg;*.jpeg"), matched case-insensitively. Setting re-lists.
  QString Pattern() const { return m_pattern; }
  void setPattern(const QString &pattern);

  // Reads the folder again; the selection is cleared.
  void Refresh();

  int ListCount() const { return int(m_names.size()); }
  QString List(int index) const;  // bare name, as shown
  QByteArray NativeName(int index) const;
  // A listed name whose bytes are not valid in the program's text encoding: List(i)
  // shows it with replacement characters, and a command must not act on it by that text.
  bool IsFaithfulName(int index) const;

  bool Selected(int index) const;
  // Selecting an entry also makes it the current item.
  void setSelected(int index, bool selected);
  int ListIndex() const { return m_current; }  // -1: none
  // Single: selects that entry alone. Extended: moves the focus, the selection stays.
  void setListIndex(int index);
  QString FileName() const;  // the current item's bare name ("" when none)

  // The selected entries' native names, in list order.
  std::vector<QByteArray> SelectedNames() const;
  int SelectedCount() const;

  // ---- what the user's clicks and keys do, as the view hands them on ----
  // A pick of row `row`: alone, extended to it from the anchor (Shift), toggled (Ctrl,
  // not with a movement key). True when the selection or the current item changed.
  bool Pick(int row, bool shift, bool ctrl, bool byKey);
  // Ctrl+Space on the current item.
  void ToggleCurrent();
  // Every entry; true when the selection changed.
  bool SelectAll();
  // Every entry selected in turn from the first, as code selecting each one does: all of
  // them selected, the last one current (one change told, not one per entry).
  void SelectEachInTurn();

  // Where the model tells what a listing had to leave out (entries that could not be
  // looked at); without one, nothing is told.
  void setTeller(std::function<void(const QString &text)> tell) { m_tell = std::move(tell); }

 signals:
  void Listed();            // new entries: every row may differ
  void SelectionChanged();  // the selection or the current item
  void CurrentMoved();      // the current item moved: a view brings it into sight

 private:
  void checkIndex(int index, bool allowNone) const;
  void list(const QString &folder, bool fresh);
  void moveCurrent(int row);
  bool setOne(int row, bool on);
  bool selectOnly(int first, int last);

  Selection m_mode;
  QString m_path;
  QString m_pattern = QStringLiteral("*.*");
  // Native names, decoded only when drawn or asked for: a folder of 100,000 pictures
  // lists in about the time the file system takes to read it.
  std::vector<QByteArray> m_names;
  std::vector<char> m_selected;
  int m_current = -1;
  int m_anchor = -1;  // where a Shift range starts
  std::function<void(const QString &)> m_tell;
};

}  // namespace rb
