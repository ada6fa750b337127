/*
 * Works out by how many seconds each camera's clock was off and adds that to the dates of its
 * pictures. CamerasOf groups a list's files into one row per camera, and SetClocks turns the
 * settings made on those rows into a map of corrections, reading typed text or comparing a
 * picture's date with the real time. CorrectDates then applies the map to the files of a run.
 * CameraOf gives the key for both the grouping and the lookup, so the two agree on what one camera
 * is.
 */
#include "CameraClock.h"

#include "RenamePlan.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace rb::rename {

namespace {

constexpr qint64 NsPerSecond = 1'000'000'000;

// Pads to two digits, 5 to "05"; a longer number is not cut.
QString Two(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

// Orders the keys of the maps; the serial counts, so two bodies of one model keep separate
// corrections.
bool CameraId::operator<(const CameraId &other) const {
  return std::tie(make, model, serial) < std::tie(other.make, other.model, other.serial);
}

CameraId CameraOf(const TakenDate &date) {
  return {date.make.trimmed(), date.model.trimmed(), date.serial.trimmed()};
}

QString CameraText(const CameraId &camera) {
  // A maker the model names already ("Canon", "Canon EOS R5"; "NIKON CORPORATION", "NIKON
  // Z 9") is said once.
  const QString makeWord = camera.make.section(QLatin1Char(' '), 0, 0);
  QString text = camera.make.isEmpty() || camera.model.startsWith(makeWord, Qt::CaseInsensitive)
                     ? camera.model
                     : camera.make + QLatin1Char(' ') + camera.model;
  if (text.trimmed().isEmpty()) text = camera.make;
  if (!camera.serial.isEmpty()) text += QStringLiteral("（製造番号 %1）").arg(camera.serial);
  return text;
}

// The sign is written apart from the size, or -30 would lose it with its 0 hours: it gives
// "-0:00:30". 97230 is 1 day, 3 hours and 30 seconds: "+1 03:00:30".
QString CorrectionText(qint64 seconds) {
  const qint64 size = qAbs(seconds);
  const qint64 days = size / 86400, hours = size / 3600 % 24, minutes = size / 60 % 60, rest = size % 60;
  const QString sign = seconds > 0 ? QStringLiteral("+") : seconds < 0 ? QStringLiteral("-") : QString();
  const QString clock = QStringLiteral("%1:%2").arg(Two(minutes), Two(rest));
  if (days > 0) return QStringLiteral("%1%2 %3:%4").arg(sign).arg(days).arg(Two(hours), clock);
  return QStringLiteral("%1%2:%3").arg(sign).arg(hours).arg(clock);
}

std::optional<qint64> CorrectionFromText(const QString &text) {
  // Full-width digits, colons and signs as their ASCII forms; the minus sign of typeset text too.
  QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
  // The normalization above leaves U+2212 as it is, so it is replaced by hand.
  t.replace(QChar(0x2212), QLatin1Char('-'));
  if (t.isEmpty()) return 0;
  // Two parts are hours and minutes: "1:30" is 5400 seconds. Hours may pass 23, so "30:00" is
  // taken too, while minutes and seconds end at 59. The digit limits keep the sum far inside a
  // qint64.
  static const QRegularExpression form(QStringLiteral(
      "^([+-])?\\s*(?:([0-9]{1,5})\\s*(?:日\\s*|\\s+))?([0-9]{1,6}):([0-5]?[0-9])(?::([0-5]?[0-9]))?$"));
  const QRegularExpressionMatch m = form.match(t);
  if (!m.hasMatch()) return std::nullopt;
  // A group that matched nothing converts to 0. "+2 03:00:00" gives 172800 + 10800 = 183600.
  const qint64 total = m.captured(2).toLongLong() * 86400 + m.captured(3).toLongLong() * 3600 +
                       m.captured(4).toLongLong() * 60 + m.captured(5).toLongLong();
  if (total > MaxCorrectionSeconds) return std::nullopt;
  return m.captured(1) == QLatin1String("-") ? -total : total;
}

// Division truncates towards zero, so a date before 1970 with a part of a second is taken one
// lower: -1.5 s counts as second -2, as rounding down does for later dates.
std::optional<qint64> CorrectionFromPicture(qint64 pictureNs, const QDateTime &really) {
  if (!really.isValid()) return std::nullopt;
  // The picture's part of a second does not count: the time is typed to the second.
  const qint64 picture = pictureNs / NsPerSecond - (pictureNs % NsPerSecond < 0 ? 1 : 0);
  // Positive where the camera's clock was behind: a picture dated 12:00 and really taken at 13:00
  // gives 3600.
  const qint64 seconds = really.toSecsSinceEpoch() - picture;
  if (qAbs(seconds) > MaxCorrectionSeconds) return std::nullopt;
  return seconds;
}

// Adds to the date in place, so it must run once on dates as read; a second call would add the
// correction again.
void CorrectDates(std::vector<ListedFile> &files, const ClockCorrections &clocks) {
  if (clocks.empty()) return;
  for (ListedFile &f : files) {
    if (!f.selected || !f.taken.fromMetadata()) continue;
    const auto it = clocks.find(CameraOf(f.taken));
    if (it == clocks.end() || it->second == 0) continue;
    // Even the largest correction, 3153600000 s, is about 3.15e18 ns and fits a qint64, which ends
    // near 9.22e18.
    f.taken.ns += it->second * NsPerSecond;
    f.taken.correction = it->second;
  }
}

CameraFiles CamerasOf(std::vector<QString> names, std::vector<TakenDate> dates) {
  CameraFiles files{std::move(names), std::move(dates), {}};
  std::map<CameraId, CameraRow> rows;
  for (size_t i = 0; i < files.dates.size(); ++i) {
    const TakenDate &d = files.dates[i];
    const CameraId camera = CameraOf(d);
    // A file that names no camera gets no row but keeps its place in names and dates, so the
    // indices in the rows stay right.
    if (!Named(camera)) continue;
    CameraRow &row = rows[camera];
    row.camera = camera;
    row.files.push_back(int(i));
    // Still listed in the row, but without a date of its own it does not widen the range; firstNs
    // and lastNs stay empty if no file has one.
    if (!d.fromMetadata()) continue;
    row.firstNs = row.firstNs ? std::min(*row.firstNs, d.ns) : d.ns;
    row.lastNs = row.lastNs ? std::max(*row.lastNs, d.ns) : d.ns;
  }
  // Rows come out in the map's order, and ClockSetting::camera is an index into that order.
  for (auto &[camera, row] : rows) files.cameras.push_back(std::move(row));
  return files;
}

// All or nothing: on a problem the outcome's corrections are left empty, so look at the problem
// before using them.
ClockOutcome SetClocks(ClockCorrections corrections, const CameraFiles &files,
                       const std::vector<ClockSetting> &settings) {
  ClockOutcome out;
  for (const ClockSetting &s : settings) {
    if (s.camera < 0 || size_t(s.camera) >= files.cameras.size()) continue;
    const CameraRow &row = files.cameras[size_t(s.camera)];
    const QString camera = CameraText(row.camera);
    std::optional<qint64> seconds;
    if (s.picture < 0) {
      seconds = CorrectionFromText(s.typed);
      if (!seconds) {
        out.problem =
            QStringLiteral(
                "「%1」の時計のずれ「%2」を読めません（±[日数] 時:分:秒 の形で入力してください。例："
                "+1:00:00、-0:00:30、+2 03:00:00。%3 日までです）")
                .arg(camera, s.typed)
                .arg(MaxCorrectionSeconds / 86400);
        return out;
      }
    } else {
      // The index is used on dates only once it is found among the row's files, which also rules
      // out a place past the end.
      const bool ofCamera = std::find(row.files.begin(), row.files.end(), s.picture) != row.files.end();
      const TakenDate *date = ofCamera ? &files.dates[size_t(s.picture)] : nullptr;
      const QString name =
          size_t(s.picture) < files.names.size() ? files.names[size_t(s.picture)] : QString();
      if (!date || !date->fromMetadata()) {
        out.problem = QStringLiteral("「%1」は「%2」の撮影日時を持つ写真ではないため、時計合わせに使えません")
                          .arg(name, camera);
        return out;
      }
      if (!s.really.isValid()) {
        out.problem =
            QStringLiteral("「%1」を本当に撮った日時が正しくないため、時計合わせに使えません").arg(name);
        return out;
      }
      // Measured from the camera's own date, so the result replaces an earlier correction and is
      // not added to it.
      seconds = CorrectionFromPicture(date->ns, s.really);
      if (!seconds) {
        out.problem =
            QStringLiteral("「%1」の撮影日時と「%2」は %3 日より離れているため、時計合わせに使えません")
                .arg(name, s.really.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")))
                .arg(MaxCorrectionSeconds / 86400);
        return out;
      }
    }
    if (*seconds == 0)
      corrections.erase(row.camera);
    else
      corrections[row.camera] = *seconds;
  }
  out.corrections = std::move(corrections);
  return out;
}

}  // namespace rb::rename
