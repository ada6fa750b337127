#pragma once

#include "TransferJob.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>

#include <deque>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace rb::transfer {

// The file operation's progress window, owned by the main window: what is done (コピー中,
// 移動中, 削除中), the file under way, files and bytes done of the total, the rate and the
// time left, refreshed ten times a second. キャンセル, Esc (wherever the focus is in it) and
// the close box all stop the job the same way; the window stays until the job has stopped.
class FrmProgress : public QDialog {
  Q_OBJECT

 public:
  // sources: the job's full native names, by its index; from and to: the folders (to is
  // empty for a delete).
  FrmProgress(QWidget *owner, const QString &operation, const std::vector<QByteArray> &sources,
              const QString &from, const QString &to, JobProgress &progress);

  void Update();  // reads the job's progress now

  QLabel *LblOperation, *LblFile, *LblFiles, *LblBytes, *LblRate, *LblTimeLeft;
  QProgressBar *ProgressBar;
  QPushButton *CmdCancel;

 protected:
  void closeEvent(QCloseEvent *event) override;
  void reject() override;  // Esc

 private:
  void cancel();

  std::vector<QByteArray> m_sources;
  JobProgress &m_progress;
  QTimer *m_timer;
  QElapsedTimer m_clock;
  std::deque<std::pair<qint64, qint64>> m_samples;  // (ms, bytes) of the last seconds, for the rate
};

// "512 KB", "12.3 MB", "1.50 GB".
QString ByteText(qint64 bytes);
// "約 12 秒", "約 3 分 20 秒", "約 1 時間 5 分".
QString TimeLeftText(qint64 seconds);

}  // namespace rb::transfer
