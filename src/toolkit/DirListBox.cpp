#include "DirListBox.h"

#include "ControlEvent.h"
#include "DriveFolders.h"
#include "Failure.h"
#include "FolderFailure.h"
#include "FolderSnapshot.h"
#include "FolderText.h"
#include "NaturalOrder.h"
#include "RowList.h"
#include "platform/FileSystem.h"
#include "platform/Volumes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace rb {

namespace {

struct Entry {
  QString path;
  QString text;
  int level;
  bool open;      // on the way to the current folder, or the folder itself
  bool faithful;  // the name survived decoding, so the path leads to the folder
};

QString joined(const QString &folder, const QString &name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The folder ancestors from the volume root down, the folder itself, its subfolders.
std::vector<Entry> readEntries(const QWidget *list, const QString &folder, bool fresh) {
  const platform::FolderEntries *read = nullptr;
  const platform::FileResult r = FolderSnapshot::Read(folder, fresh, read);
  if (!r.ok()) throw FolderFailure(r, folder);
  FolderSnapshot::TellUnexamined(list, folder, *read);
  platform::FolderEntries found;
  found.folders = read->folders;

  std::vector<Entry> entries;
  QString root = DriveFolders::VolumeRootOf(folder);
  if (root.isEmpty()) root = folder.left(folder.indexOf(QLatin1Char('/')) + 1);
  QString at = root;
  entries.push_back({root, root, 0, true, true});
  for (const QString &part : folder.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    at = joined(at, part);
    entries.push_back({at, part, int(entries.size()), true, true});
  }
  const int level = int(entries.size());
  NaturalSort(found.folders);
  for (const QByteArray &native : found.folders) {
    const QString name = platform::decodeName(native);
    entries.push_back({joined(folder, name), name, level, false, platform::isFaithfulName(native)});
  }
  return entries;
}

void drawFolder(QPainter &p, const QRect &box, bool open) {
  const QColor line(138, 102, 24), back(224, 178, 64), front(250, 214, 110);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(line, 1));
  const QRectF body(box.left() + 0.5, box.center().y() - 4.5, 13, 10);
  QPainterPath shape;
  shape.moveTo(body.left(), body.bottom());
  shape.lineTo(body.left(), body.top() - 2);
  shape.lineTo(body.left() + 5, body.top() - 2);
  shape.lineTo(body.left() + 6.5, body.top());
  shape.lineTo(body.right(), body.top());
  shape.lineTo(body.right(), body.bottom());
  shape.closeSubpath();
  p.setBrush(open ? back : front);
  p.drawPath(shape);
  if (open) {
    QPolygonF flap;
    flap << QPointF(body.left() + 2.5, body.top() + 3) << QPointF(body.right() + 2, body.top() + 3)
         << QPointF(body.right(), body.bottom()) << QPointF(body.left(), body.bottom());
    p.setBrush(front);
    p.drawPolygon(flap);
  }
  p.restore();
}

}  // namespace

struct DirListBox::Impl {
  explicit Impl(DirListBox *q) : q(q), rows(q->rows()), change(q, [q] { emit q->Change(); }) {}

  DirListBox *q;
  RowList &rows;
  ControlEvent change;
  QString path;
  std::vector<Entry> entries;
  int highlight = -1;

  int count() const { return int(entries.size()); }
  int folderIndex() const {
    return int(std::count_if(entries.begin(), entries.end(), [](const Entry &e) { return e.open; })) - 1;
  }

  void checkIndex(int index) const {
    if (index >= 0 && index < count()) return;
    throw Failure(
        Failure::InvalidPropertyValue,
        QStringLiteral("フォルダー一覧の番号 %1 は範囲外です（項目数 %2）").arg(index).arg(count()));
  }

  void show(const QString &folder, bool reread) {
    std::vector<Entry> fresh = readEntries(q, folder, reread);
    entries.swap(fresh);
    path = folder;
    rows.setRowCount(count());
    highlight = folderIndex();
    showFolder();
  }

  // Where the list overflows, the folder's parent heads it, so its subfolders show.
  void showFolder() {
    rows.setTopRow(folderIndex() - 1);
    rows.scrollTo(highlight);
  }

  // A drive's current folder, or the nearest folder above it that is still there.
  static QString folderOnDrive(const QString &driveName, const QString &root) {
    QString folder = DriveFolders::CurrentFolder(root);
    while (!platform::checkFolder(folder).ok()) {
      if (folder == root)
        throw Failure(Failure::DeviceUnavailable,
                      QStringLiteral("ドライブ「%1」は使用できません").arg(driveName));
      const QString up = CleanFolderPath(folder + QStringLiteral("/.."));
      folder = up.size() < root.size() || up == folder ? root : up;
    }
    return folder;
  }

  void moveHighlight(int row) {
    highlight = row;
    rows.scrollTo(row);
    q->update();
  }

  void open(int row) {
    const Entry e = entries[size_t(row)];
    change.userStep([this, &e] {
      if (!e.faithful)
        throw Failure(
            Failure::BadFileName,
            QStringLiteral("フォルダー「%1」は名前の文字コードが正しくないため開けません").arg(e.path));
      q->setPath(e.path);
    });
  }

  void paintRow(QPainter &p, int row, const QRect &rect) {
    const Entry &e = entries[size_t(row)];
    p.save();
    if (row == highlight)
      rows.paintSelected(p, rect);
    else if (!e.faithful)
      p.setPen(q->palette().color(QPalette::Disabled, QPalette::Text));
    const int indent = qMax(8, rows.rowHeight() * 2 / 3);
    const int x = rect.left() + 3 + e.level * indent;
    drawFolder(p, QRect(x, rect.top(), 16, rect.height()), e.open);
    p.drawText(QRect(x + 19, rect.top(), qMax(0, rect.right() - x - 19), rect.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, e.text);
    p.restore();
    if (row == highlight && q->hasFocus()) rows.paintFocus(p, rect);
  }
};

DirListBox::DirListBox(QWidget *parent) : ListBoxBase(parent), d(std::make_unique<Impl>(this)) {
  const QString home = platform::homeFolder();
  const QString start = DriveFolders::CurrentFolder(DriveFolders::VolumeRootOf(home));
  // A list must exist even when the home folder cannot be read; the root then stands in.
  for (const QString &folder : {start, QStringLiteral("/")}) {
    try {
      d->show(folder, false);
      return;
    } catch (const Failure &) {
    }
  }
  d->path = start;
}

DirListBox::~DirListBox() = default;

QString DirListBox::Path() const { return d->path; }

void DirListBox::setPath(const QString &pathOrDrive) {
  // Nothing stored yet (a first start): the list keeps its folder.
  if (pathOrDrive.isEmpty()) return;
  if (IsBeyondPathLimit(pathOrDrive)) throw PathBeyondLimitFailure(pathOrDrive);
  const QString root = DriveFolders::RootOfDriveName(pathOrDrive);
  const QString folder =
      root.isEmpty() ? CleanFolderPath(pathOrDrive) : Impl::folderOnDrive(pathOrDrive, root);
  const bool changed = folder != d->path;
  d->show(folder, false);
  DriveFolders::SetCurrentFolder(folder);
  if (changed) d->change.raise();
}

void DirListBox::Refresh() { d->show(d->path, true); }

int DirListBox::ListCount() const { return d->count(); }

QString DirListBox::List(int index) const {
  d->checkIndex(index);
  return d->entries[size_t(index)].path;
}

int DirListBox::ListIndex() const { return d->highlight; }

QRect DirListBox::ItemRect(int index) const {
  d->checkIndex(index);
  return d->rows.rowRect(index);
}

void DirListBox::setDispatcher(Dispatcher *dispatcher) { d->change.setDispatcher(dispatcher); }

void DirListBox::paintRow(QPainter &painter, int row, const QRect &rect) { d->paintRow(painter, row, rect); }

void DirListBox::rowPressed(int row, Qt::KeyboardModifiers, const QPoint &) { d->moveHighlight(row); }

void DirListBox::resized() { d->showFolder(); }

void DirListBox::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  const int row = d->rows.rowAt(event->position().toPoint());
  if (row >= 0) d->open(row);
}

void DirListBox::keyPressEvent(QKeyEvent *event) {
  const int row = d->rows.navigate(event->key(), d->highlight);
  if (row >= 0) return d->moveHighlight(row);
  if (row == -1) return;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && d->highlight >= 0)
    return d->open(d->highlight);
  QWidget::keyPressEvent(event);
}

}  // namespace rb
