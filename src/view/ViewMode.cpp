#include "ViewMode.h"

#include "platform/FileSystem.h"
#include "toolkit/Failure.h"
#include "toolkit/FolderText.h"
#include "toolkit/IndexPointModule.h"
#include "toolkit/SizeText.h"

namespace rb::view {

namespace {

using IndexPointModule::IndexPoint;

const QString NoFiles = QStringLiteral("ファイルがありません！");
// The zoom window opens files of at most 500 KB (whole kilobytes of 1024 bytes).
constexpr qint64 ZoomLimitKilobytes = 500;
constexpr qint64 ZoomLimitBytes = (ZoomLimitKilobytes + 1) * 1024 - 1;

void setShown(std::initializer_list<QWidget *> controls, bool shown) {
  for (QWidget *w : controls) w->setVisible(shown);
}

// The length of a listed file, by its native name.
qint64 lengthOf(const QString &folder, const QByteArray &name) {
  qint64 length = 0;
  if (const platform::FileResult r = platform::fileLength(folder, name, length); !r.ok())
    throw Failure::fromFile(r, QStringLiteral("ファイル「%1」の大きさを読めません")
                                   .arg(FullFileName(folder, platform::decodeName(name))));
  return length;
}

QByteArray nativeFullName(const QString &folder, const QByteArray &name) {
  return platform::encodePath(folder) + '/' + name;
}

}  // namespace

ViewMode::ViewMode(const ViewControls &controls, MainFormState &state, MessageSink &messages, QWidget *owner)
    : c(controls), m_state(state), m_messages(messages), m_owner(owner) {}

ViewMode::~ViewMode() { delete m_zoom; }

// ---- the switch ----

// The direction follows Image1's visibility, not ViewMode, which every click sets first.
void ViewMode::Switch() {
  m_state.ViewMode = true;
  c.File1.Refresh();
  c.File2.Refresh();
  c.File3.Refresh();
  if (c.Image1.isHidden())
    enter();
  else
    leave();
}

void ViewMode::enter() {
  setShown({&c.FrameView, &c.CmdNext, &c.CmdPrevious, &c.CmdDeleatView}, true);
  // The display runs nested here, while File3 and Image1 are still hidden.
  if (c.File3.ListCount() != 0) c.File3.setListIndex(IndexPoint);
  c.File3.show();
  c.Image1.show();
  setShown({&c.LblCopy, &c.LblIdou, &c.Label7, &c.Label8, &c.LabelFileSize2, &c.File1, &c.File2, &c.CmdCopy,
            &c.CmdMove, &c.CmdAllFile, &c.CmdRename, &c.CmdDeleat, &c.CmdQuiqCopy, &c.CmdQuiqMove},
           false);
  c.CmdViewMode.setCaption(QStringLiteral("ﾌｧｲﾙ表示"));
}

void ViewMode::leave() {
  setShown({&c.Image1, &c.CmdNext, &c.CmdPrevious, &c.CmdDeleatView, &c.File3, &c.FrameView, &c.LabelFileSize,
            &c.LblFileSousu, &c.LblNaname, &c.LblFileCount},
           false);
  setShown({&c.File2, &c.File1, &c.Label7, &c.Label8}, true);
  // The entry last shown is selected in File2; its click shows the selection's size.
  if (c.File2.ListCount() != 0) c.File2.setSelected(IndexPoint, true);
  if (m_state.QuickMode)
    setShown({&c.CmdQuiqCopy, &c.CmdQuiqMove}, true);
  else
    setShown({&c.CmdCopy, &c.CmdMove}, true);
  setShown({&c.LblCopy, &c.LblIdou, &c.CmdDeleat, &c.CmdAllFile, &c.CmdRename}, true);
  m_state.ViewMode = false;
  CloseZoom();
  c.CmdViewMode.setCaption(QStringLiteral("画像表示"));
  m_pictures.Clear();  // the file view needs none of them
}

// ---- the display ----

// The full name is ViewPath + "/" + the selected entry's name: with none selected, the
// folder itself.
QByteArray ViewMode::shownName() const {
  const int index = c.File3.ListIndex();
  return index < 0 ? QByteArray() : c.File3.NativeName(index);
}

// Lists may hold more than 32,767 entries: positions are counted in 32 bits.
void ViewMode::Display() {
  CloseZoom();
  c.LblFileSousu.setCaption(QString::number(c.File3.ListCount()));
  setShown({&c.LblNaname, &c.LblFileSousu, &c.LblFileCount}, true);
  c.LblFileCount.setCaption(QString::number(c.File3.ListIndex() + 1));
  m_state.ViewPath = NormalizeFolderPath(c.File3.Path());
  c.LabelFileSize.show();
  const QByteArray name = shownName();
  c.LabelFileSize.setCaption(FileSizeText(KilobytesOf(lengthOf(m_state.ViewPath, name))));
  // The old picture stays until the new one is ready; a picture that cannot be loaded
  // leaves it, and IndexPoint, as they were.
  c.Image1.setPicture(
      m_pictures.Load(nativeFullName(m_state.ViewPath, name), {c.Image1.PictureArea(), ZoomLimitBytes}));
  IndexPoint = c.File3.ListIndex();
  readAhead(IndexPoint);
}

// The picture the user will most likely ask for next, read while this one is looked at.
void ViewMode::readAhead(int shown) {
  const int count = c.File3.ListCount();
  if (count < 2 || shown < 0) return;
  const int next = ((shown + m_direction) % count + count) % count;
  m_pictures.Prefetch(nativeFullName(m_state.ViewPath, c.File3.NativeName(next)),
                      {c.Image1.PictureArea(), ZoomLimitBytes});
}

// ---- next and previous ----

// An empty list: the message, and nothing else changes but LastListCount.
bool ViewMode::refuseEmpty() {
  m_state.LastListCount = c.File3.ListCount();
  if (m_state.LastListCount != 0) return false;
  m_messages.show(m_owner, NoFiles, MessageIcon::None, QString());
  return true;
}

void ViewMode::step(int direction) {
  CloseZoom();
  if (refuseEmpty()) return;
  c.LblFileSousu.setCaption(QString::number(c.File3.ListCount()));
  int i = c.File3.ListIndex() + direction;
  if (i > m_state.LastListCount - 1) i = 0;
  if (i < 0) i = m_state.LastListCount - 1;
  m_direction = direction;
  c.File3.setListIndex(i);
}

void ViewMode::Next() { step(+1); }
void ViewMode::Previous() { step(-1); }

// ---- delete of the shown entry ----

void ViewMode::DeleteShown(const ShellDelete &shellDelete) {
  if (refuseEmpty()) return;
  m_state.ViewPath = NormalizeFolderPath(c.File3.Path());
  const int k = c.File3.ListIndex();
  // With no entry selected the full name would be the folder itself: that is never
  // handed to the trash.
  if (k < 0) return;
  shellDelete(nativeFullName(m_state.ViewPath, c.File3.NativeName(k)));
  // Whatever the operation did (deleted, refused, failed), the list is read again and a
  // neighbour, or the same file again, is shown.
  c.File3.Refresh();
  m_state.LastListCount = c.File3.ListCount();
  if (k > m_state.LastListCount || m_state.LastListCount == 0) return;
  c.File3.setListIndex(k == m_state.LastListCount ? 0 : k);
}

// ---- the zoom window ----

void ViewMode::OpenZoom() {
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
  m_zoom->ShowPicture(c.Image1.Picture(), FullFileName(m_state.ViewPath, platform::decodeName(shownName())));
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
