#pragma once

#include "rename/ClockQuestions.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace rbtest {

// The scripted double of カメラの時計合わせ: each dialog asked for is recorded with what it
// showed, and answered from the script: answerNext({typed("Nikon Z9", "+1:00:00")}) leaves
// the next dialog with OK after typing that correction for the camera shown as "Nikon Z9";
// fromPicture(camera, picture name, time) sets it from a picture instead; cancelNext()
// leaves it with キャンセル. An unscripted dialog is cancelled and logged, as is a camera or
// a picture the dialog did not show; a test sees both in faults().
class RecordingClocks final : public rb::rename::ClockQuestions {
 public:
  struct Setting {
    QString camera;  // as the dialog shows it (CameraText)
    QString typed;
    QString picture;  // set from this picture where not empty
    QDateTime really;
  };
  static Setting typed(const QString &camera, const QString &text) { return {camera, text, {}, {}}; }
  static Setting fromPicture(const QString &camera, const QString &picture, const QDateTime &really) {
    return {camera, {}, picture, really};
  }

  void answerNext(const QList<Setting> &settings) { m_script.push_back({true, settings}); }
  void cancelNext() { m_script.push_back({false, {}}); }

  rb::rename::ClockReply askClocks(QWidget *, const rb::rename::ClockRequest &request) override {
    asked.push_back(request);
    rb::rename::ClockReply reply;
    if (m_script.isEmpty()) {
      m_faults << QStringLiteral("unscripted camera clock dialog");
      return reply;
    }
    const Script next = m_script.takeFirst();
    reply.ok = next.ok;
    for (const Setting &s : next.settings) {
      rb::rename::ClockSetting made;
      made.camera = rowOf(request, s.camera);
      made.typed = s.typed;
      made.really = s.really;
      if (!s.picture.isEmpty()) {
        for (size_t i = 0; i < request.files.names.size(); ++i)
          if (request.files.names[i] == s.picture) made.picture = int(i);
        if (made.picture < 0) m_faults << QStringLiteral("no picture %1 in the dialog").arg(s.picture);
      }
      if (made.camera >= 0) reply.settings.push_back(made);
    }
    return reply;
  }

  // Each row the dialog showed: "camera: N pictures".
  static QStringList rows(const rb::rename::ClockRequest &request) {
    QStringList shown;
    for (const rb::rename::CameraRow &row : request.files.cameras)
      shown << QStringLiteral("%1: %2").arg(rb::rename::CameraText(row.camera)).arg(row.files.size());
    return shown;
  }

  QStringList faults() const {
    QStringList all = m_faults;
    for (qsizetype i = 0; i < m_script.size(); ++i) all << QStringLiteral("unused camera clock answer");
    return all;
  }

  QList<rb::rename::ClockRequest> asked;

 private:
  struct Script {
    bool ok;
    QList<Setting> settings;
  };

  int rowOf(const rb::rename::ClockRequest &request, const QString &camera) {
    for (size_t r = 0; r < request.files.cameras.size(); ++r)
      if (rb::rename::CameraText(request.files.cameras[r].camera) == camera) return int(r);
    m_faults << QStringLiteral("no camera %1 in the dialog (%2)")
                    .arg(camera, rows(request).join(QStringLiteral(", ")));
    return -1;
  }

  QList<Script> m_script;
  QStringList m_faults;
};

}  // namespace rbtest
