#include "ViewMode.h"

#include "platform/FileTransfer.h"
#include "toolkit/Failure.h"
#include "toolkit/FileListBox.h"
#include "toolkit/FolderText.h"
#include "toolkit/IndexPointModule.h"
#include "toolkit/MessageTexts.h"
#include "toolkit/SizeText.h"

namespace rb::view {

namespace {

using IndexPointModule::IndexPoint;

// The zoom window opens files of at most 500 KB (whole kilobytes of 1024 bytes).
constexpr qint64 ZoomLimitKilobytes = 500;
constexpr qint64 ZoomLimitBytes = (ZoomLimitKilobytes + 1) * 1024 - 1;

// The length of a listed file, by its native name.
qint64 lengthOf(const QString &folder, const QByteArray &name) {
  qint64 length = 0;
  if (const platform::FileResult r = platform::fileLength(folder, name, length); !r.ok())
    throw Failure::fromFile(r, QStringLiteral("ファイル「%1」の大きさを読めません")
                                   .arg(FullFileName(folder, platform::decodeName(name))));
  return length;
}

}  // namespace

ViewMode::ViewMode(ViewScreen &screen, MainFormState &state, MessageSink &messages, QWidget *owner)
    : m_screen(screen), m_state(state), m_messages(messages), m_owner(owner) {}

ViewMode::~ViewMode() { delete m_zoom; }

// ---- the switch ----

// The direction follows Image1's visibility, not ViewMode, which every click sets first.
void ViewMode::Switch() {
  m_state.ViewMode = true;
  m_screen.RefreshLists();
  if (!m_screen.PictureShown())
    enter();
  else
    leave();
}

void ViewMode::enter() {
  m_screen.ShowViewCommands();
  // The display runs nested here, while the view list and the picture are still hidden.
  FileListBox &list = m_screen.ViewList();
  if (list.ListCount() != 0) list.setListIndex(IndexPoint);
  m_screen.ShowViewListAndPicture();
  m_screen.HideFileView();
  m_screen.SetSwitchCaption(QStringLiteral("ﾌｧｲﾙ表示"));
}

void ViewMode::leave() {
  m_screen.HideView();
  m_screen.ShowFileLists();
  // The entry last shown is selected in the file list; its click shows the selection's size.
  FileListBox &files = m_screen.FileList();
  if (files.ListCount() != 0) files.setSelected(IndexPoint, true);
  m_screen.ShowFileCommands(m_state.QuickMode);
  m_state.ViewMode = false;
  CloseZoom();
  m_screen.SetSwitchCaption(QStringLiteral("画像表示"));
  m_pictures.Clear();  // the file view needs none of them
}

// ---- the display ----

// The full name is ViewPath + "/" + the selected entry's name: with none selected, the
// folder itself.
QByteArray ViewMode::shownName() const {
  const FileListBox &list = m_screen.ViewList();
  const int index = list.ListIndex();
  return index < 0 ? QByteArray() : list.NativeName(index);
}

// Lists may hold more than 32,767 entries: positions are counted in 32 bits.
void ViewMode::Display() {
  CloseZoom();
  const FileListBox &list = m_screen.ViewList();
  m_screen.SetCount(list.ListCount());
  m_screen.ShowPositionLabels();
  m_screen.SetPosition(list.ListIndex() + 1);
  m_state.ViewPath = NormalizeFolderPath(list.Path());
  m_screen.ShowSizeLabel();
  const QByteArray name = shownName();
  m_screen.SetSize(FileSizeText(KilobytesOf(lengthOf(m_state.ViewPath, name))));
  // The old picture stays until the new one is ready; a picture that cannot be loaded
  // leaves it, and IndexPoint, as they were.
  m_screen.ShowPicture(m_pictures.Load(platform::nativeFullName(m_state.ViewPath, name),
                                       {m_screen.PictureArea(), ZoomLimitBytes}));
  IndexPoint = list.ListIndex();
  readAhead(IndexPoint);
}

// The picture the user will most likely ask for next, read while this one is looked at.
void ViewMode::readAhead(int shown) {
  const FileListBox &list = m_screen.ViewList();
  const int count = list.ListCount();
  if (count < 2 || shown < 0) return;
  const int next = ((shown + m_direction) % count + count) % count;
  m_pictures.Prefetch(platform::nativeFullName(m_state.ViewPath, list.NativeName(next)),
                      {m_screen.PictureArea(), ZoomLimitBytes});
}

// ---- next and previous ----

// An empty list: the message, and nothing else changes but LastListCount.
bool ViewMode::refuseEmpty() {
  m_state.LastListCount = m_screen.ViewList().ListCount();
  if (m_state.LastListCount != 0) return false;
  m_messages.show(m_owner, MessageTexts::NoFiles, MessageIcon::None, QString());
  return true;
}

void ViewMode::step(int direction) {
  CloseZoom();
  if (refuseEmpty()) return;
  FileListBox &list = m_screen.ViewList();
  m_screen.SetCount(list.ListCount());
  int i = list.ListIndex() + direction;
  if (i > m_state.LastListCount - 1) i = 0;
  if (i < 0) i = m_state.LastListCount - 1;
  m_direction = direction;
  list.setListIndex(i);
}

void ViewMode::Next() { step(+1); }
void ViewMode::Previous() { step(-1); }

// ---- delete of the shown entry ----

void ViewMode::DeleteShown(const ShellDelete &shellDelete) {
  if (refuseEmpty()) return;
  FileListBox &list = m_screen.ViewList();
  m_state.ViewPath = NormalizeFolderPath(list.Path());
  const int k = list.ListIndex();
  // With no entry selected the full name would be the folder itself: that is never
  // handed to the trash.
  if (k < 0) return;
  shellDelete(platform::nativeFullName(m_state.ViewPath, list.NativeName(k)));
  // Whatever the operation did (deleted, refused, failed), the list is read again and a
  // neighbour, or the same file again, is shown.
  list.Refresh();
  m_state.LastListCount = list.ListCount();
  if (k > m_state.LastListCount || m_state.LastListCount == 0) return;
  list.setListIndex(k == m_state.LastListCount ? 0 : k);
}

// ---- the zoom window ----

void ViewMode::OpenZoom() {
  // With no entry shown there is nothing to enlarge: the full name would be the folder.
  if (m_screen.ViewList().ListIndex() < 0) return;
  if (KilobytesOf(lengthOf(m_state.ViewPath, shownName())) > ZoomLimitKilobytes) {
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
  m_zoom->ShowPicture(m_screen.ShownPicture(),
                      FullFileName(m_state.ViewPath, platform::decodeName(shownName())));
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
