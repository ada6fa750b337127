#include "FrmProgress.h"

#include "platform/NativePath.h"
#include "toolkit/Controls.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace rb::transfer {

namespace {

constexpr int RefreshMs = 100;
constexpr qint64 RateWindowMs = 3000;

}  // namespace

QString ByteText(qint64 bytes) {
  if (bytes < 1024) return QStringLiteral("%1 バイト").arg(bytes);
  if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg(bytes / 1024);
  if (bytes < qint64(1024) * 1024 * 1024)
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
  return QStringLiteral("%1 GB").arg(double(bytes) / (1024.0 * 1024 * 1024), 0, 'f', 2);
}

QString TimeLeftText(qint64 seconds) {
  if (seconds < 60) return QStringLiteral("約 %1 秒").arg(qMax<qint64>(seconds, 1));
  if (seconds < 3600) return QStringLiteral("約 %1 分 %2 秒").arg(seconds / 60).arg(seconds % 60);
  return QStringLiteral("約 %1 時間 %2 分").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

FrmProgress::FrmProgress(QWidget *owner, const QString &operation, const std::vector<QByteArray> &sources,
                         const QString &from, const QString &to, JobProgress &progress)
    : QDialog(owner), m_sources(sources), m_progress(progress) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(operation);
  setFont(ProgramFont(9));
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(16, 14, 16, 12);
  grid->setVerticalSpacing(6);
  LblOperation = new QLabel(this);
  LblOperation->setTextFormat(Qt::PlainText);
  LblOperation->setWordWrap(true);
  LblOperation->setText(to.isEmpty() ? QStringLiteral("%1: 「%2」").arg(operation, from)
                                     : QStringLiteral("%1: 「%2」から「%3」へ").arg(operation, from, to));
  LblFile = new QLabel(this);
  LblFile->setTextFormat(Qt::PlainText);
  LblFile->setMinimumWidth(380);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setRange(0, 1000);
  ProgressBar->setTextVisible(false);
  LblFiles = new QLabel(this);
  LblBytes = new QLabel(this);
  LblRate = new QLabel(this);
  LblTimeLeft = new QLabel(this);
  CmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  CmdCancel->setAutoDefault(false);
  int row = 0;
  grid->addWidget(LblOperation, row++, 0, 1, 2);
  grid->addWidget(LblFile, row++, 0, 1, 2);
  grid->addWidget(ProgressBar, row++, 0, 1, 2);
  grid->addWidget(LblFiles, row, 0);
  grid->addWidget(LblBytes, row++, 1);
  grid->addWidget(LblRate, row, 0);
  grid->addWidget(LblTimeLeft, row++, 1);
  grid->addWidget(CmdCancel, row, 1, Qt::AlignRight);
  connect(CmdCancel, &QPushButton::clicked, this, &FrmProgress::cancel);
  m_timer = new QTimer(this);
  m_timer->setInterval(RefreshMs);
  connect(m_timer, &QTimer::timeout, this, &FrmProgress::Update);
  m_timer->start();
  m_clock.start();
  Update();
}

void FrmProgress::cancel() {
  m_progress.stoppedByUser = true;
  m_progress.transfer.cancel = true;
  CmdCancel->setEnabled(false);
  CmdCancel->setText(QStringLiteral("キャンセルしています…"));
}

void FrmProgress::closeEvent(QCloseEvent *event) {
  cancel();
  event->ignore();  // the window goes with the job
}

// A dialog hides itself on Esc; this one stays until the job it shows has stopped.
void FrmProgress::reject() { cancel(); }

void FrmProgress::Update() {
  const int current = m_progress.current.load();
  const int total = m_progress.totalFiles.load();
  const int done = m_progress.filesDone.load();
  const qint64 bytes = m_progress.transfer.bytes.load();
  const qint64 totalBytes = qMax<qint64>(m_progress.totalBytes.load(), 0);
  if (current >= 0 && size_t(current) < m_sources.size()) {
    const QByteArray &source = m_sources[size_t(current)];
    LblFile->setText(platform::decodeName(platform::NativePath(source).name()));
  }
  LblFiles->setText(QStringLiteral("ファイル: %1 / %2").arg(done).arg(total));
  const bool bytesShown = totalBytes > 0;
  LblBytes->setVisible(bytesShown);
  LblRate->setVisible(bytesShown);
  LblTimeLeft->setVisible(bytesShown);
  if (!bytesShown) {
    ProgressBar->setValue(total > 0 ? int(qint64(done) * 1000 / total) : 0);
    return;
  }
  ProgressBar->setValue(int(qMin(bytes, totalBytes) * 1000 / totalBytes));
  LblBytes->setText(
      QStringLiteral("サイズ: %1 / %2").arg(ByteText(qMin(bytes, totalBytes)), ByteText(totalBytes)));
  const qint64 now = m_clock.elapsed();
  m_samples.emplace_back(now, bytes);
  while (m_samples.size() > 2 && now - m_samples.front().first > RateWindowMs) m_samples.pop_front();
  const qint64 spanMs = now - m_samples.front().first;
  const qint64 moved = bytes - m_samples.front().second;
  if (spanMs < 300 || moved <= 0) {
    LblRate->setText(QStringLiteral("速度: 計算中…"));
    LblTimeLeft->setText(QStringLiteral("残り時間: 計算中…"));
    return;
  }
  const double perSecond = double(moved) * 1000.0 / double(spanMs);
  LblRate->setText(QStringLiteral("速度: %1/秒").arg(ByteText(qint64(perSecond))));
  LblTimeLeft->setText(
      QStringLiteral("残り時間: %1")
          .arg(TimeLeftText(qint64(double(totalBytes - qMin(bytes, totalBytes)) / perSecond))));
}

}  // namespace rb::transfer
