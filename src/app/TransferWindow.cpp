#include "TransferWindow.h"

#include "MainFormRenbanker.h"

namespace rb {

QWidget *TransferWindow::owner() const { return &m_w; }

ProgressBar &TransferWindow::bar() const { return *m_w.ProgressBar1; }

void TransferWindow::Apply(const transfer::TransferResult &done) {
  if (done.listCount) m_w.state.LastListCount = *done.listCount;
  if (done.sourcePath) m_w.state.SourcePath = *done.sourcePath;
  if (done.destPath) m_w.state.DestPath = *done.destPath;
  // A failure of the lists' reading is told with what stopped the operation, if anything did.
  const std::optional<Failure> refreshed = Dispatcher::Catch([&] {
    if (done.refreshLeft) m_w.File1->Refresh();
    if (done.refreshRight) m_w.File2->Refresh();
  });
  Tell(done.operation, refreshed);
}

void TransferWindow::Tell(const transfer::OperationResult &done, const std::optional<Failure> &alsoFailed) {
  for (const transfer::Notice &notice : done.tell) m_messages.show(&m_w, notice.text, notice.icon, QString());
  if (done.stop) {
    QString text = done.stop->description();
    if (alsoFailed) text += QLatin1Char('\n') + alsoFailed->description();
    throw Failure(done.stop->number(), text);
  }
  if (alsoFailed) throw *alsoFailed;
}

}  // namespace rb
