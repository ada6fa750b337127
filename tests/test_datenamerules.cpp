// The rules of the date in the name, the number per day and the cameras' clocks without
// the window: the plan of requests whose files carry dates and cameras (the names and
// numbers it gives, what it refuses before the first change), the corrections as they are
// typed and shown, and the cameras of a list's files. Links the rename logic only.
#include "LocalTimes.h"
#include "TextLists.h"
#include "rename/CameraClock.h"
#include "rename/DateFields.h"
#include "rename/LocalClock.h"
#include "rename/NameForm.h"
#include "rename/RenamePlan.h"
#include "rename/RunOrder.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

using rbtest::L;
using rbtest::S;

namespace {

using rb::rename::DateSource;
using rb::rename::RenameRequest;

// "name|date|source|model|make|serial": a file of the request in the order the run takes
// them. A name ending in "*" is selected; one starting with "~" is a companion of the last
// picture before it (selected with it). The source is "t" (taken), "d" (digitised), "m"
// (modified time, no metadata), "u" (unreadable); the camera's parts may be left out.
// "@fat" puts the run on a FAT volume; "=name" is an entry of the folder that stays.
RenameRequest Request(const QStringList &files, const QString &head, const QString &tail,
                      const QString &flags) {
  RenameRequest r;
  r.head = head;
  r.tail = tail;
  r.startText = QStringLiteral("1");
  r.digitText = QStringLiteral("3");
  r.extension = QStringLiteral(".jpg");
  r.folder = QStringLiteral("/pictures");
  r.dateFields = flags.contains(QLatin1String("fields"));
  r.numberPerDay = flags.contains(QLatin1String("perday"));
  if (flags.contains(QLatin1String("taken"))) r.order = rb::rename::NumberingOrder::Taken;
  int picture = -1;
  for (const QString &spec : files) {
    if (spec == QLatin1String("@fat")) {
      r.rules = rb::platform::fatFamilyRules(rb::platform::VolumeKind::Fat);
      continue;
    }
    if (spec.startsWith(QLatin1Char('='))) {
      r.entries.push_back({spec.mid(1).toUtf8(), false});
      continue;
    }
    const QStringList p = spec.split(QLatin1Char('|'));
    QString name = p[0];
    rb::rename::ListedFile f;
    if (name.startsWith(QLatin1Char('~'))) {
      name = name.mid(1);
      f.companionOf = picture;
      f.selected = true;
      f.end = name.mid(name.lastIndexOf(QLatin1Char('.')));
    } else {
      f.selected = name.endsWith(QLatin1Char('*'));
      if (f.selected) name.chop(1);
      picture = int(r.files.size());
    }
    f.name = name;
    if (p.size() > 1) {
      f.taken.ns = rbtest::LocalNs(p[1]);
      const QString source = p.value(2, QStringLiteral("t"));
      f.taken.source = source == QLatin1String("d")   ? DateSource::Digitized
                       : source == QLatin1String("m") ? DateSource::Modified
                       : source == QLatin1String("u") ? DateSource::Unreadable
                                                      : DateSource::Taken;
      f.taken.model = p.value(3);
      f.taken.make = p.value(4);
      f.taken.serial = p.value(5);
    }
    r.files.push_back(f);
  }
  return r;
}

// The plan's moves to the final names, "listed>new#number" ("!" where the notice shows),
// then what stops it.
QStringList Finals(const RenameRequest &r, const rb::rename::RenamePlan &plan) {
  QStringList got;
  for (const rb::rename::RenameStep &s : plan.steps)
    if (s.kind == rb::rename::RenameStep::Kind::ToFinal)
      got << r.files[size_t(s.listIndex)].name + QLatin1Char('>') + s.to + QLatin1Char('#') +
                 QString::number(s.number) + (s.showsNotice ? QStringLiteral("!") : QString());
  if (plan.failure) got << S("failure: ") + plan.failure->description();
  return got;
}

}  // namespace

class TestDateNameRules : public QObject {
  Q_OBJECT

 private slots:
  // The names and numbers a plan gives, and what it refuses before the first change.
  void plan_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("flags");  // "fields", "perday", "taken"
    QTest::addColumn<QStringList>("finals");
    QTest::addColumn<int>("nextStart");  // 0: none
    const QStringList twoDays =
        L({"a.jpg*|2024-05-01 10:00:00|t|EOS R5", "b.jpg*|2024-05-02 09:30:15|d|EOS R5"});
    QTest::newRow("fields off: braces kept as typed")
        << twoDays << S("{YYYY}{MM}{DD}_") << S("_{カメラ}") << S("")
        << L({"a.jpg>{YYYY}{MM}{DD}_001_{カメラ}.jpg#1", "b.jpg>{YYYY}{MM}{DD}_002_{カメラ}.jpg#2"}) << 3;
    QTest::newRow("fields in the head and the tail")
        << twoDays << S("{YYYY}{MM}{DD}_") << S("_{hh}{mm}{ss}_{カメラ}") << S("fields")
        << L({"a.jpg>20240501_001_100000_EOS R5.jpg#1", "b.jpg>20240502_002_093015_EOS R5.jpg#2"}) << 3;
    QTest::newRow("short year, dashes, an unknown field and braces that close nothing")
        << twoDays << S("{YY}-{MM}-{DD} {yyyy}{x") << S("{DD}}{") << S("fields")
        << L({"a.jpg>24-05-01 {yyyy}{x00101}{.jpg#1", "b.jpg>24-05-02 {yyyy}{x00202}{.jpg#2"}) << 3;
    QTest::newRow("a brace before a field") << L({"a.jpg*|2024-05-01 10:00:00"}) << S("{{YYYY}}") << S("")
                                            << S("fields") << L({"a.jpg>{2024}001.jpg#1"}) << 2;
    QTest::newRow("the camera: a slash, none, a model of spaces")
        << L({"a.jpg*|2024-05-01 10:00:00|t|EOS 5D/Mark IV", "b.jpg*|2024-05-01 11:00:00|m",
              "c.jpg*|2024-05-01 12:00:00|t|   "})
        << S("{カメラ}_") << S("") << S("fields")
        << L({"a.jpg>EOS 5D_Mark IV_001.jpg#1", "b.jpg>不明_002.jpg#2", "c.jpg>不明_003.jpg#3"}) << 4;
    QTest::newRow("the camera on FAT: what FAT refuses as _ too")
        << L({"@fat", "a.jpg*|2024-05-01 10:00:00|t|X:1 <Pro>?"}) << S("{カメラ}") << S("") << S("fields")
        << L({"a.jpg>X_1 _Pro__001.jpg#1"}) << 2;
    QTest::newRow("a picture without metadata: its modified time")
        << L({"a.jpg*|2023-12-31 23:59:59|m", "b.jpg*|2024-01-01 00:00:00|u"}) << S("{YYYY}{MM}{DD}_")
        << S("") << S("fields") << L({"a.jpg>20231231_001.jpg#1", "b.jpg>20240101_002.jpg#2"}) << 3;
    QTest::newRow("a companion takes its picture's date, camera and number")
        << L({"a.jpg*|2024-05-01 10:00:00|t|R5", "~a.CR2|2020-01-01 00:00:00|m",
              "b.jpg*|2024-05-03 08:00:00|t|Z9"})
        << S("{MM}{DD}_{カメラ}_") << S("") << S("fields perday")
        << L({"a.jpg>0501_R5_001.jpg#1", "a.CR2>0501_R5_001.CR2#1", "b.jpg>0503_Z9_001.jpg#1"}) << 2;
    QTest::newRow("per day, in date order: each day from the start number")
        << L({"a.jpg*|2024-05-01 10:00:00", "b.jpg*|2024-05-01 11:00:00", "c.jpg*|2024-05-02 08:00:00",
              "d.jpg*|2024-05-03 07:00:00", "e.jpg*|2024-05-03 23:59:59"})
        << S("{YYYY}{MM}{DD}_") << S("") << S("fields perday")
        << L({"a.jpg>20240501_001.jpg#1", "b.jpg>20240501_002.jpg#2", "c.jpg>20240502_001.jpg#1",
              "d.jpg>20240503_001.jpg#1", "e.jpg>20240503_002.jpg#2"})
        << 3;
    QTest::newRow("per day, by name: each day counts on where it left off")
        << L({"a.jpg*|2024-05-02 10:00:00", "b.jpg*|2024-05-01 10:00:00", "c.jpg*|2024-05-02 11:00:00"})
        << S("{DD}-") << S("") << S("fields perday")
        << L({"a.jpg>02-001.jpg#1", "b.jpg>01-001.jpg#1", "c.jpg>02-002.jpg#2"}) << 3;
    QTest::newRow("per day, some selected: the others keep their names and take no number")
        << L({"a.jpg*|2024-05-01 10:00:00", "b.jpg|2024-05-01 11:00:00", "c.jpg*|2024-05-01 12:00:00"})
        << S("{DD}_") << S("") << S("fields perday") << L({"a.jpg>01_001.jpg#1", "c.jpg>01_002.jpg#2"}) << 3;
    QTest::newRow("per day, a day in the tail only")
        << L({"a.jpg*|2024-05-01 10:00:00", "b.jpg*|2024-05-02 10:00:00"}) << S("trip") << S("_{DD}")
        << S("fields perday") << L({"a.jpg>trip001_01.jpg#1", "b.jpg>trip001_02.jpg#1"}) << 2;
    QTest::newRow("per day without a day in the name: refused")
        << twoDays << S("{YYYY}{MM}_") << S("{hh}") << S("fields perday")
        << L({"failure: 日ごとに番号を振り直すには、ヘッドかテイルに {DD} などの日付が要ります。"}) << 0;
    QTest::newRow("per day with the fields off: refused")
        << twoDays << S("{YYYY}{MM}{DD}_") << S("") << S("perday")
        << L({"failure: "
              "日ごとに番号を振り直すには、番号設定の「日時を名前に入れる」も要ります。名前に日付がないと、"
              "どの日の最初のファイルも同じ名前になります。"})
        << 0;
    QTest::newRow("per day, the same day of two months without the month: the names clash")
        << L({"a.jpg*|2024-05-01 10:00:00", "b.jpg*|2024-06-01 10:00:00"}) << S("{DD}_") << S("")
        << S("fields perday")
        << L({"failure: "
              "「a.jpg」と「b.jpg」が同じ新しい名前「01_001.jpg」になるため、変換できません。名前は一つも変更"
              "していません"})
        << 0;
    QTest::newRow("fields that make a name too long: refused, naming the file")
        << QStringList{S("a.jpg*|2024-05-01 10:00:00|t|") + QString(250, QLatin1Char('M')),
                       S("b.jpg*|2024-05-01 11:00:00|t|R5")}
        << S("{カメラ}") << S("_{YYYY}") << S("fields")
        << QStringList{S("failure: 「a.jpg」を「") + QString(250, QLatin1Char('M')) +
                       S("001_2024.jpg」という名前に変更できません：名前が長すぎます（262 "
                         "バイト。この場所のファイル"
                         "名は 255 バイトまでです）。名前は一つも変更していません")}
        << 0;
    QTest::newRow("a name the fields make that another entry holds: refused")
        << L({"a.jpg*|2024-05-01 10:00:00", "=0501_001.jpg"}) << S("{MM}{DD}_") << S("") << S("fields")
        << L({"failure: "
              "「a.jpg」の新しい名前「0501_001.jpg」と同じ名前のファイルがすでにあります。名前は一つも変更"
              "していません"})
        << 0;
  }

  void plan() {
    QFETCH(QStringList, files);
    QFETCH(QString, head);
    QFETCH(QString, tail);
    QFETCH(QString, flags);
    QFETCH(QStringList, finals);
    QFETCH(int, nextStart);
    const RenameRequest r = Request(files, head, tail, flags);
    const rb::rename::RenamePlan plan = rb::rename::PlanRename(r);
    QCOMPARE(Finals(r, plan), finals);
    QCOMPARE(plan.nextStart.value_or(0), nextStart);
    // Every file selected: the same names through the temporary ones.
    if (plan.mode == rb::rename::RenameMode::TwoPhase && !plan.failure) {
      int temporary = 0;
      for (const rb::rename::RenameStep &s : plan.steps)
        temporary += s.kind == rb::rename::RenameStep::Kind::ToTemporary ? 1 : 0;
      QCOMPARE(temporary, int(finals.size()));
    }
  }

  // The numbers of a long run per day against the 16 bits and the notice: each day starts
  // again, a day past 32767 is refused at its file, the notice follows the run counted
  // through, and the next start number follows the last file of the last day.
  void perDayNumbers_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("perDay");  // pictures of each day, in date order
    QTest::addColumn<QString>("numbers");    // of the first and last picture of each day, "!" notice
    QTest::addColumn<QString>("failure");    // a part of it, or empty
    QTest::addColumn<int>("nextStart");
    QTest::newRow("three days, long runs: the notice from the 51st picture of the run")
        << S("1") << QList<int>{30, 30, 30} << S("1-30 1-30! 1!-30!") << QString() << 31;
    QTest::newRow("from 50") << S("50") << QList<int>{2, 1} << S("50-51! 50!-50!") << QString() << 51;
    QTest::newRow("from 0 and below") << S("-1") << QList<int>{3, 1} << S("-1-1 -1--1") << QString() << 0;
    QTest::newRow("each day at 32767")
        << S("32767") << QList<int>{1, 1} << S("32767!-32767! 32767!-32767!") << S("32767 の次の番号") << 0;
    QTest::newRow("a day past 32767: refused at its second picture")
        << S("32767") << QList<int>{1, 2} << QString() << S("「p2-2.jpg」の番号が 32767 を超える") << 0;
  }

  void perDayNumbers() {
    QFETCH(QString, start);
    QFETCH(QList<int>, perDay);
    QFETCH(QString, numbers);
    QFETCH(QString, failure);
    QFETCH(int, nextStart);
    QStringList files;
    for (int day = 0; day < perDay.size(); ++day)
      for (int k = 1; k <= perDay[day]; ++k)
        files << S("p%1-%2.jpg*|2024-05-%3 %4:%5:00")
                     .arg(day + 1)
                     .arg(k)
                     .arg(day + 1, 2, 10, QLatin1Char('0'))
                     .arg(8 + k / 60, 2, 10, QLatin1Char('0'))
                     .arg(k % 60, 2, 10, QLatin1Char('0'));
    RenameRequest r = Request(files, S("{MM}{DD}_"), QString(), S("fields perday taken"));
    r.startText = start;
    const rb::rename::RenamePlan plan = rb::rename::PlanRename(r);
    QCOMPARE(plan.nextStart.value_or(0), nextStart);
    if (!failure.isEmpty()) {
      QVERIFY(plan.failure);
      QVERIFY2(plan.failure->description().contains(failure), qPrintable(plan.failure->description()));
    }
    if (numbers.isEmpty()) {
      QVERIFY(plan.steps.empty());
      return;
    }
    QStringList got;
    std::vector<const rb::rename::RenameStep *> finals;
    for (const rb::rename::RenameStep &s : plan.steps)
      if (s.kind == rb::rename::RenameStep::Kind::ToFinal) finals.push_back(&s);
    size_t at = 0;
    const auto shown = [](const rb::rename::RenameStep *s) {
      return QString::number(s->number) + (s->showsNotice ? S("!") : QString());
    };
    for (const int count : perDay) {
      got << shown(finals[at]) + QLatin1Char('-') + shown(finals[at + size_t(count) - 1]);
      at += size_t(count);
    }
    QCOMPARE(got.join(QLatin1Char(' ')), numbers);
  }

  // A plan that shows every refusal (the preview's) checks its steps one by one: the numbers
  // there are the days' too.
  void perDayNumbersWhereThePreviewShowsARefusal() {
    RenameRequest r =
        Request(L({"a.jpg*|2024-05-01 10:00:00", "b.jpg*|2024-05-01 11:00:00", "c.jpg*|2024-05-02 10:00:00",
                   "d.jpg*|2024-05-02 11:00:00", "=0502_002.jpg"}),
                S("{MM}{DD}_"), QString(), S("fields perday"));
    const rb::rename::RenamePlan plan = rb::rename::PlanRename(r, rb::rename::Refusals::CollectAll);
    QCOMPARE(plan.refusals.size(), size_t(1));
    QCOMPARE(plan.refusals[0].listIndex, 3);
    QStringList got = Finals(r, plan);
    got.removeLast();  // the failure
    QCOMPARE(got, L({"a.jpg>0501_001.jpg#1", "b.jpg>0501_002.jpg#2", "c.jpg>0502_001.jpg#1",
                     "d.jpg>0502_002.jpg#2"}));
  }

  // The order of the dates taken with the corrections applied first: two cameras whose
  // pictures interleave only once one camera's clock is set right by an hour; a modified
  // time is the computer's clock and stays; the camera is told apart by its serial too.
  void correctionsBeforeTheOrder() {
    RenameRequest r = Request(
        L({"IMG_1.jpg*|2024-05-01 10:00:00|t|R5|Canon|111", "IMG_2.jpg*|2024-05-01 10:02:00|t|R5|Canon|111",
           "DSC_1.jpg*|2024-05-01 09:01:00|t|Z9|Nikon", "DSC_2.jpg*|2024-05-01 09:03:00|d|Z9|Nikon",
           "IMG_3.jpg*|2024-05-01 09:30:00|t|R5|Canon|222", "n.jpg*|2024-05-01 09:59:00|m|Z9|Nikon"}),
        S("{hh}{mm}_"), QString(), S("fields taken"));
    r.clocks[{S("Nikon"), S("Z9"), QString()}] = 3600;
    r.clocks[{S("Canon"), S("R5"), S("222")}] = 0;
    rb::rename::CorrectDates(r.files, r.clocks);
    QCOMPARE(r.files[2].taken.correction, qint64(3600));
    QCOMPARE(r.files[3].taken.correction, qint64(3600));
    QCOMPARE(r.files[5].taken.correction, qint64(0));
    rb::rename::ArrangeRun(r, rb::rename::Companions::Alone);
    const rb::rename::RenamePlan plan = rb::rename::PlanRename(r);
    QCOMPARE(Finals(r, plan),
             L({"IMG_3.jpg>0930_001.jpg#1", "n.jpg>0959_002.jpg#2", "IMG_1.jpg>1000_003.jpg#3",
                "DSC_1.jpg>1001_004.jpg#4", "IMG_2.jpg>1002_005.jpg#5", "DSC_2.jpg>1003_006.jpg#6"}));
  }

  // The local time of many moments, its offsets looked up a quarter of an hour at a time,
  // agrees with Qt's own for every moment around the changes of summer time (an hour in
  // Berlin, half an hour on Lord Howe Island, at half past in St. John's) and around one
  // that falls inside a quarter.
  void localClockAgreesAcrossSummerTime_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("from");  // a day before a change, local time
    QTest::newRow("Berlin, spring") << QByteArray("Europe/Berlin") << S("2024-03-30 12:00:00");
    QTest::newRow("Berlin, autumn") << QByteArray("Europe/Berlin") << S("2024-10-26 12:00:00");
    QTest::newRow("Lord Howe, spring") << QByteArray("Australia/Lord_Howe") << S("2024-10-05 12:00:00");
    QTest::newRow("St. John's, autumn") << QByteArray("America/St_Johns") << S("2024-11-02 12:00:00");
    // A change within a quarter of an hour (00:44:30 UTC): the quarter's moments one by one.
    QTest::newRow("Monrovia, 1972") << QByteArray("Africa/Monrovia") << S("1972-01-06 00:00:00");
  }

  void localClockAgreesAcrossSummerTime() {
    QFETCH(QByteArray, zone);
    QFETCH(QString, from);
    if (!QFile::exists(S("/usr/share/zoneinfo/") + QString::fromLatin1(zone)))
      QSKIP("the machine has no tz database");
    const QByteArray was = qgetenv("TZ");
    qputenv("TZ", zone);
    const auto back = qScopeGuard([&] { was.isNull() ? qunsetenv("TZ") : qputenv("TZ", was); });
    rb::rename::LocalClock clock;
    const qint64 start = rbtest::LocalNs(from);
    int changes = 0;
    std::optional<int> offset;
    for (qint64 step = 0; step < 48 * 60; ++step) {
      const qint64 ns = start + step * 60'000'000'000 + 123'000'000;
      const QDateTime qt = QDateTime::fromMSecsSinceEpoch(ns / 1'000'000, Qt::LocalTime);
      const rb::rename::WallTime at = clock.at(ns);
      QCOMPARE(S("%1-%2-%3 %4:%5:%6")
                   .arg(at.year)
                   .arg(at.month, 2, 10, QLatin1Char('0'))
                   .arg(at.day, 2, 10, QLatin1Char('0'))
                   .arg(at.hour, 2, 10, QLatin1Char('0'))
                   .arg(at.minute, 2, 10, QLatin1Char('0'))
                   .arg(at.second, 2, 10, QLatin1Char('0')),
               qt.toString(S("yyyy-MM-dd HH:mm:ss")));
      QCOMPARE(at.julianDay, qt.date().toJulianDay());
      changes += offset && *offset != qt.offsetFromUtc() ? 1 : 0;
      offset = qt.offsetFromUtc();
    }
    QCOMPARE(changes, 1);
  }

  void correctionText_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("an hour") << qint64(3600) << S("+1:00:00");
    QTest::newRow("none") << qint64(0) << S("0:00:00");
    QTest::newRow("half a minute back") << qint64(-30) << S("-0:00:30");
    QTest::newRow("days first") << qint64(2 * 86400 + 3 * 3600 + 4 * 60 + 5) << S("+2 03:04:05");
    QTest::newRow("a year back") << qint64(-366 * 86400) << S("-366 00:00:00");
  }

  // Shown, then read back as typed.
  void correctionText() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(rb::rename::CorrectionText(seconds), text);
    QCOMPARE(rb::rename::CorrectionFromText(text), std::optional<qint64>(seconds));
  }

  void correctionTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("read");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("empty: none") << S("") << true << qint64(0);
    QTest::newRow("no sign, no seconds") << S("1:30") << true << qint64(5400);
    QTest::newRow("hours past a day") << S("+25:00:00") << true << qint64(90000);
    QTest::newRow("full width") << S("－１：００：００") << true << qint64(-3600);
    QTest::newRow("typeset minus") << S("−0:10:00") << true << qint64(-600);
    QTest::newRow("days with 日") << S("+1日 0:00:00") << true << qint64(86400);
    QTest::newRow("spaces around") << S("  + 2 1:00:00 ") << true << qint64(2 * 86400 + 3600);
    QTest::newRow("minutes past 59") << S("1:60:00") << false << qint64(0);
    QTest::newRow("words") << S("一時間") << false << qint64(0);
    QTest::newRow("just a number") << S("3600") << false << qint64(0);
    QTest::newRow("past a hundred years") << S("+36501 00:00:00") << false << qint64(0);
  }

  void correctionTyped() {
    QFETCH(QString, typed);
    QFETCH(bool, read);
    QFETCH(qint64, seconds);
    QCOMPARE(rb::rename::CorrectionFromText(typed), read ? std::optional<qint64>(seconds) : std::nullopt);
  }

  // The cameras of a list's files, and the corrections the dialog's settings make of them.
  void camerasAndTheirSettings() {
    const RenameRequest r =
        Request(L({"a.jpg|2024-05-01 10:00:00|t|R5|Canon|111", "b.jpg|2024-05-02 10:00:00|t|Z9|Nikon",
                   "c.jpg|2024-04-30 10:00:00|d|R5|Canon|111", "d.jpg|2024-06-01 10:00:00|m",
                   "e.jpg|2024-06-02 10:00:00|m|R5|Canon|111", "f.jpg|2024-05-05 10:00:00|t|R5|Canon"}),
                QString(), QString(), QString());
    std::vector<QString> names;
    std::vector<rb::rename::TakenDate> dates;
    for (const rb::rename::ListedFile &f : r.files) {
      names.push_back(f.name);
      dates.push_back(f.taken);
    }
    const rb::rename::CameraFiles files = rb::rename::CamerasOf(names, dates);
    QStringList rows;
    for (const rb::rename::CameraRow &row : files.cameras)
      rows << S("%1: %2 pictures, %3 to %4")
                  .arg(rb::rename::CameraText(row.camera))
                  .arg(row.files.size())
                  .arg(QDateTime::fromMSecsSinceEpoch(*row.firstNs / 1'000'000).toString(S("MM-dd")),
                       QDateTime::fromMSecsSinceEpoch(*row.lastNs / 1'000'000).toString(S("MM-dd")));
    // A modified time counts the picture, not the dates.
    QCOMPARE(rows, L({"Canon R5: 1 pictures, 05-05 to 05-05",
                      "Canon R5（製造番号 111）: 3 pictures, 04-30 to 05-01",
                      "Nikon Z9: 1 pictures, 05-02 to 05-02"}));

    const QDateTime really = QDateTime::fromString(S("2024-05-02 11:30:00"), S("yyyy-MM-dd HH:mm:ss"));
    rb::rename::ClockCorrections before;
    before[files.cameras[0].camera] = 60;
    const rb::rename::ClockOutcome set = rb::rename::SetClocks(
        before, files,
        {{2, QString(), 1, really}, {1, S("-0:00:30")}, {0, S("0:00:00")}, {1, S("+0:01:00")}});
    QVERIFY2(set.problem.isEmpty(), qPrintable(set.problem));
    rb::rename::ClockCorrections expected;
    expected[files.cameras[1].camera] = 60;
    expected[files.cameras[2].camera] = 5400;
    QVERIFY(set.corrections == expected);

    const auto problem = [&](const rb::rename::ClockSetting &s) {
      return rb::rename::SetClocks(before, files, {s}).problem;
    };
    QCOMPARE(
        problem({1, S("+1 時間")}),
        S("「Canon R5（製造番号 111）」の時計のずれ「+1 時間」を読めません（±[日数] 時:分:秒 の形で入力して"
          "ください。例：+1:00:00、-0:00:30、+2 03:00:00。36500 日までです）"));
    QCOMPARE(
        problem({1, QString(), 4, really}),
        S("「e.jpg」は「Canon R5（製造番号 111）」の撮影日時を持つ写真ではないため、時計合わせに使えません"));
    QCOMPARE(problem({2, QString(), 1, QDateTime()}),
             S("「b.jpg」を本当に撮った日時が正しくないため、時計合わせに使えません"));
    QCOMPARE(problem({2, QString(), 1, really.addYears(101)}),
             S("「b.jpg」の撮影日時と「2125/05/02 11:30:00」は 36500 "
               "日より離れているため、時計合わせに使えません"));
    QCOMPARE(problem({2, QString(), 0, really}),
             S("「a.jpg」は「Nikon Z9」の撮影日時を持つ写真ではないため、時計合わせに使えません"));
  }
};

QTEST_GUILESS_MAIN(TestDateNameRules)
#include "test_datenamerules.moc"
