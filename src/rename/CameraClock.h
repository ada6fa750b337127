#pragma once

#include "TakenDate.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// カメラの時計合わせ: a camera whose clock was wrong set right, by a correction added to the
// dates its pictures carry, before the order and the names are made. The pictures' bytes
// are never touched.
namespace rb::rename {

struct ListedFile;

// A camera as its pictures name it: maker, model and the body's serial number where the
// picture has one, trimmed.
struct CameraId {
  QString make, model, serial;

  bool operator==(const CameraId &) const = default;
  bool operator<(const CameraId &other) const;
};

// The camera a file names; empty where it names none.
CameraId CameraOf(const TakenDate &date);
inline bool Named(const CameraId &camera) { return !camera.make.isEmpty() || !camera.model.isEmpty(); }
// As the dialog lists it: "Canon EOS R5（製造番号 012345）".
QString CameraText(const CameraId &camera);

// Seconds added to each camera's dates; a camera not listed is right.
using ClockCorrections = std::map<CameraId, qint64>;

// The largest correction taken either way: a clock never set runs years behind, not ages.
constexpr qint64 MaxCorrectionSeconds = 36500LL * 24 * 3600;

// A correction as it is shown: "+1:00:00", "-0:00:30", "+2 03:00:00" (days before the
// hours), "0:00:00".
QString CorrectionText(qint64 seconds);
// A correction as typed: [+|-][days ]h:mm[:ss], full-width digits and signs too, "日" after
// the days or a space; empty is none. Nothing for anything else, or past the largest.
std::optional<qint64> CorrectionFromText(const QString &text);
// What brings a picture's date (nanoseconds, its camera's clock) to when it was really
// taken (local time, to the second); nothing past the largest correction.
std::optional<qint64> CorrectionFromPicture(qint64 pictureNs, const QDateTime &really);

// Each selected file's date set right by its camera's correction, where the date is the
// picture's own (a modified time is the computer's clock, not the camera's).
void CorrectDates(std::vector<ListedFile> &files, const ClockCorrections &clocks);

// One camera among a list's files: which of them it took and the first and last of the
// dates they carry, as its clock gave them.
struct CameraRow {
  CameraId camera;
  std::vector<int> files;  // their places among the files, in that order
  std::optional<qint64> firstNs, lastNs;
};
// The files of a list as the dialog looks at them: their names, their dates as their
// cameras' clocks gave them, and the cameras they name (by maker, model and serial).
struct CameraFiles {
  std::vector<QString> names;
  std::vector<TakenDate> dates;
  std::vector<CameraRow> cameras;
};
CameraFiles CamerasOf(std::vector<QString> names, std::vector<TakenDate> dates);

// A camera's correction as the user left it in the dialog: typed, or set from one of its
// pictures and the local time it was really taken at.
struct ClockSetting {
  int camera = 0;    // its row
  QString typed;     // where `picture` is -1
  int picture = -1;  // its place among the files
  QDateTime really{};
};
// The corrections after the settings, in their order, or why one cannot be taken (naming
// the camera and what was typed); a correction of 0 leaves the camera out.
struct ClockOutcome {
  ClockCorrections corrections;
  QString problem;
};
ClockOutcome SetClocks(ClockCorrections corrections, const CameraFiles &files,
                       const std::vector<ClockSetting> &settings);

}  // namespace rb::rename
