#include "ViewMode.h"

#include "platform/NativePath.h"
#include "toolkit/Dispatcher.h"
#include "toolkit/FileListModel.h"
#include "toolkit/FolderFailure.h"
#include "toolkit/FolderText.h"
#include "toolkit/MessageTexts.h"
#include "toolkit/RunGuard.h"
#include "toolkit/SizeText.h"
#include "toolkit/Yield.h"

#include <optional>

namespace rb::view {

namespace {

// The zoom window opens files of at most 500 KB (whole kilobytes of 1024 bytes).
constexpr qint64 ZoomLimitKilobytes = 500;
constexpr qint64 ZoomLimitBytes = (ZoomLimitKilobytes + 1) * 1024 - 1;

}  // namespace

// One command: the state it was handed, and what it has changed of it so far.
struct ViewMode::Command {
  const ViewRequest &in;
  ViewResult out;

  int indexPoint() const { return out.indexPoint.value_or(in.indexPoint); }
  QString viewPath() const { return out.viewPath.value_or(in.viewPath); }
  // The entry `name` (native) of the folder shown.
  platform::NativePath file(const QByteArray &name) const {
    return platform::NativePath::fromText(viewPath()).joined(name);
  }
};

ViewMode::ViewMode(ViewScreen &screen, MessageSink &messages, QWidget *owner, readers::ReaderPool *readers)
    : m_screen(screen), m_messages(messages), m_owner(owner), m_readers(readers) {}

// The picture for the box, kept whole where the file is small enough for the zoom window.
PictureRequest ViewMode::pictureRequest() const {
  return {m_screen.PictureArea(), ZoomLimitBytes, m_readers};
}

ViewMode::~ViewMode() { delete m_zoom; }

template <class Work>
ViewResult ViewMode::run(const ViewRequest &request, Work work) {
  Command c{request, {}};
  c.out.failure = Dispatcher::Catch([&] { work(c); });
  return c.out;
}

ViewResult ViewMode::Switch(const ViewRequest &request) {
  return run(request, [this](Command &c) {
    // ViewMode is set first in both directions; the direction follows Image1's visibility.
    c.out.viewMode = true;
    m_screen.RefreshLists();
    if (!m_screen.PictureShown())
      enter(c);
    else
      leave(c);
  });
}

ViewResult ViewMode::Display(const ViewRequest &request) {
  return run(request, [this](Command &c) { display(c); });
}

ViewResult ViewMode::Next(const ViewRequest &request) {
  return run(request, [this](Command &c) { step(c, +1); });
}

ViewResult ViewMode::Previous(const ViewRequest &request) {
  return run(request, [this](Command &c) { step(c, -1); });
}

ViewResult ViewMode::DeleteShown(const ViewRequest &request, const TrashDelete &trashDelete) {
  return run(request, [&](Command &c) { deleteShown(c, trashDelete); });
}

ViewResult ViewMode::OpenZoom(const ViewRequest &request) {
  return run(request, [this](Command &c) { openZoom(c); });
}

// ---- the switch ----

void ViewMode::enter(Command &c) {
  m_screen.ShowViewCommands();
  // The display runs here, while the view list and the picture are still hidden.
  FileListModel &list = m_screen.ViewList();
  if (list.ListCount() != 0) {
    list.setListIndex(c.indexPoint());
    displayNested(c);
  }
  m_screen.ShowViewListAndPicture();
  m_screen.HideFileView();
  m_screen.SetSwitchCaption(QStringLiteral("ﾌｧｲﾙ表示"));
}

void ViewMode::leave(Command &c) {
  m_screen.HideView();
  m_screen.ShowFileLists();
  // The entry last shown is selected in the file list; its click shows the selection's size.
  m_screen.SelectInFileList(c.indexPoint());
  m_screen.ShowFileCommands(c.in.quickMode);
  c.out.viewMode = false;
  CloseZoom();
  m_screen.SetSwitchCaption(QStringLiteral("画像表示"));
  m_pictures.Clear();  // the file view needs none of them
}

// ---- the display ----

// The full name is ViewPath + "/" + the selected entry's name: with none selected, the
// folder itself.
QByteArray ViewMode::shownName() const {
  const FileListModel &list = m_screen.ViewList();
  const int index = list.ListIndex();
  return index < 0 ? QByteArray() : list.NativeName(index);
}

// The display as its own handler runs it inside another command: its failure is reported
// where it happens, and the command goes on.
void ViewMode::displayNested(Command &c) {
  if (const std::optional<Failure> failed = Dispatcher::Catch([&] { display(c); }))
    m_screen.ReportError(*failed);
}

// Lists may hold more than 32,767 entries: positions are counted in 32 bits.
void ViewMode::display(Command &c) {
  CloseZoom();
  const FileListModel &list = m_screen.ViewList();
  m_screen.SetCount(list.ListCount());
  m_screen.ShowPositionLabels();
  m_screen.SetPosition(list.ListIndex() + 1);
  c.out.viewPath = NormalizeFolderPath(list.Path());
  m_screen.ShowSizeLabel();
  const QByteArray name = shownName();
  m_screen.SetSize(FileSizeText(KilobytesOf(ListedFileLength(c.viewPath(), name))));
  // The old picture stays until the new one is ready; a picture that cannot be loaded
  // leaves it, and IndexPoint, as they were. While a reader decodes it (up to its
  // deadline, for a file that hangs its reader) the window paints on and takes no input,
  // as during a run; a picture decoded here or read ahead is shown without that.
  std::optional<RunGuard> waiting;
  const auto keepPainting = [&] {
    if (!waiting) waiting.emplace(m_owner);
    if (waiting->active()) DoEvents();
  };
  m_screen.ShowPicture(m_pictures.Load(c.file(name), pictureRequest(), keepPainting));
  c.out.indexPoint = list.ListIndex();
  readAhead(c, list.ListIndex());
}

// The picture the user will most likely ask for next, read while this one is looked at.
void ViewMode::readAhead(const Command &c, int shown) {
  const FileListModel &list = m_screen.ViewList();
  const int count = list.ListCount();
  if (count < 2 || shown < 0) return;
  const int next = ((shown + m_direction) % count + count) % count;
  m_pictures.Prefetch(c.file(list.NativeName(next)), pictureRequest());
}

// ---- next and previous ----

// An empty list: the message, and nothing else changes but LastListCount.
bool ViewMode::refuseEmpty(Command &c) {
  c.out.lastListCount = m_screen.ViewList().ListCount();
  if (*c.out.lastListCount != 0) return false;
  m_messages.show(m_owner, MessageTexts::NoFiles, MessageIcon::None, QString());
  return true;
}

void ViewMode::step(Command &c, int direction) {
  CloseZoom();
  if (refuseEmpty(c)) return;
  FileListModel &list = m_screen.ViewList();
  const int count = *c.out.lastListCount;
  m_screen.SetCount(list.ListCount());
  int i = list.ListIndex() + direction;
  if (i > count - 1) i = 0;
  if (i < 0) i = count - 1;
  m_direction = direction;
  list.setListIndex(i);
  displayNested(c);
}

// ---- delete of the shown entry ----

void ViewMode::deleteShown(Command &c, const TrashDelete &trashDelete) {
  if (refuseEmpty(c)) return;
  FileListModel &list = m_screen.ViewList();
  c.out.viewPath = NormalizeFolderPath(list.Path());
  const int k = list.ListIndex();
  // With no entry selected the full name would be the folder itself: that is never
  // handed to the trash.
  if (k < 0) return;
  trashDelete(c.file(list.NativeName(k)).bytes());
  // Whatever the operation did (deleted, refused, failed), the list is read again and a
  // neighbour, or the same file again, is shown.
  list.Refresh();
  const int count = list.ListCount();
  c.out.lastListCount = count;
  if (k > count || count == 0) return;
  list.setListIndex(k == count ? 0 : k);
  displayNested(c);
}

// ---- the zoom window ----

void ViewMode::openZoom(Command &c) {
  // With no entry shown there is nothing to enlarge: the full name would be the folder.
  if (m_screen.ViewList().ListIndex() < 0) return;
  if (KilobytesOf(ListedFileLength(c.viewPath(), shownName())) > ZoomLimitKilobytes) {
    m_messages.show(m_owner, QStringLiteral("ファイルが大きすぎて拡大できません"), MessageIcon::None,
                    QString());
    return;
  }
  if (!m_zoom) {
    m_zoom = new FrmKakudai(m_messages);
    m_zoom->setWindowIcon(m_owner->windowIcon());
    QObject::connect(m_zoom, &FrmKakudai::Unload, m_owner, [this] { CloseZoom(); });
    m_zoom->Form_Load();
  }
  m_zoom->show();
  m_zoom->raise();
  m_zoom->activateWindow();
  m_zoom->ShowPicture(m_screen.ShownPicture(), c.file(shownName()).text());
}

void ViewMode::CloseZoom() {
  if (!m_zoom) return;
  FrmKakudai *zoom = m_zoom;
  m_zoom = nullptr;
  zoom->hide();
  // Its own button may be what asked: it goes once its handler has returned.
  zoom->deleteLater();
}

}  // namespace rb::view
