#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace rb {

// What a folder list shows and what the commands read: the current folder's ancestors
// from its volume's root down (the current folder marked open), then its subfolders in
// natural order, and the highlighted entry. Listing is synchronous.
//
// Setting the path raises no handler: it says whether the path changed, and the code that
// set it calls what must follow (the pane's wiring). The view tells the window only of
// the user's own opening of an entry.
class FolderTreeModel : public QObject {
  Q_OBJECT

 public:
  struct Entry {
    QString path;
    QString text;
    int level = 0;
    bool open = false;     // on the way to the current folder, or the folder itself
    bool faithful = true;  // the name survived decoding, so the path leads to the folder
  };

  // Starts on the home folder's drive's current folder (the root where that cannot be read).
  explicit FolderTreeModel(QObject *parent = nullptr);

  // Setting a folder path shows it; setting a drive name (DriveListBox::Drive) shows that
  // drive's current folder; an empty path (nothing stored yet) keeps the folder. A folder
  // that does not exist or cannot be read fails (Failure) and the list stays where it
  // was. True when Path changed.
  QString Path() const { return m_path; }
  bool setPath(const QString &pathOrDrive);
  void Refresh();

  int ListCount() const { return int(m_entries.size()); }
  QString List(int index) const;  // full path of entry i
  const Entry &EntryAt(int index) const;
  int ListIndex() const { return m_highlight; }  // the highlighted entry
  void setHighlight(int row);
  int FolderIndex() const;  // the current folder's own entry

  void setTeller(std::function<void(const QString &text)> tell) { m_tell = std::move(tell); }

 signals:
  void Listed();
  void HighlightMoved();

 private:
  void show(const QString &folder, bool reread);
  void checkIndex(int index) const;

  QString m_path;
  std::vector<Entry> m_entries;
  int m_highlight = -1;
  std::function<void(const QString &)> m_tell;
};

}  // namespace rb
