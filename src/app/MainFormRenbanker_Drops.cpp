#include "MainFormRenbanker.h"

#include "platform/FileTransfer.h"
#include "toolkit/RunGuard.h"
#include "transfer/TransferCommands.h"

#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

// Drag and drop: the left list's selection dropped on the right file or folder list is
// copied by the mode's copy (moved with Shift), through the buttons' handlers; files that
// another program drops on the right file list are copied into the right folder through
// the file operation, with its questions. Both file lists offer their selection to other
// programs. Everything else is refused.
namespace rb {

namespace {

const QString LeftTag = QStringLiteral("File1");
const QString RightTag = QStringLiteral("File2");

// The local files an offer names, as native paths; empty when it names anything else
// (a folder, a remote address, nothing), so the whole offer is refused.
QList<QByteArray> droppedFiles(const QMimeData *data) {
  if (!data || !data->hasUrls()) return {};
  QList<QByteArray> files;
  for (const QUrl &url : data->urls()) {
    if (!url.isLocalFile()) return {};
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    platform::FileFacts facts;
    if (!platform::fileFacts(path, facts).ok() || facts.isFolder) return {};
    files << path;
  }
  return files;
}

}  // namespace

void MainFormRenbanker::wireDrops() {
  File1->setDragTag(LeftTag);
  File2->setDragTag(RightTag);
  File2->setDropHandler([this](const DropOffer &offer, bool drop) { return dropOnRight(offer, drop, true); });
  Dir2->setDropHandler([this](const DropOffer &offer, bool drop) { return dropOnRight(offer, drop, false); });
}

// The work of a drop starts once the drop itself is over, so the dragging program is
// not kept waiting while files are copied.
bool MainFormRenbanker::dropOnRight(const DropOffer &offer, bool drop, bool takesOtherPrograms) {
  if (RunGuard::Running()) return false;
  if (FileListBox::IsDragFrom(offer.data, LeftTag)) {
    const bool move = offer.modifiers & Qt::ShiftModifier;
    CommandButton *standard = move ? CmdMove : CmdCopy, *quick = move ? CmdQuiqMove : CmdQuiqCopy;
    if (!standard->isVisibleTo(this) && !quick->isVisibleTo(this)) return false;
    if (drop)
      QTimer::singleShot(0, this, [this, move] {
        if (move && !pressFor(CmdMove, &MainFormRenbanker::CmdMove_Click))
          pressFor(CmdQuiqMove, &MainFormRenbanker::CmdQuiqMove_Click);
        if (!move && !pressFor(CmdCopy, &MainFormRenbanker::CmdCopy_Click))
          pressFor(CmdQuiqCopy, &MainFormRenbanker::CmdQuiqCopy_Click);
      });
    return true;
  }
  // The program's own other drags (the right list onto itself) are no one's to take.
  if (!takesOtherPrograms || FileListBox::IsDragFrom(offer.data, RightTag) || !File2->isVisibleTo(this))
    return false;
  const QList<QByteArray> files = droppedFiles(offer.data);
  if (files.isEmpty()) return false;
  if (drop) QTimer::singleShot(0, this, [this, files] { copyDroppedFiles(files); });
  return true;
}

// No error trap, as the standard copy: what the file operation meets it asks or tells
// itself.
void MainFormRenbanker::copyDroppedFiles(const QList<QByteArray> &files) {
  if (RunGuard::Running()) return;
  m_dispatch.untrapped([&] {
    transferDone(transferCommands().CopyDropped({files.begin(), files.end()}, Files2.Path()));
  });
}

}  // namespace rb
