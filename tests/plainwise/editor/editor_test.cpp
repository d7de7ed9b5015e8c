// The style editor, offscreen: it starts on a document whose segmented file
// and results are ready, the writer walks the findings, applies a proposal,
// filters a rule and saves, and the document on disk has the change; and
// its settings are written and read back.
#include <QAction>
#include <QListWidget>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "command_ids.h"
#include "document_view.h"
#include "editor_app.h"
#include "editor_settings.h"
#include "help_window.h"
#include "main_frame.h"
#include "problem_bar.h"
#include "results_bar.h"
#include "zev/platform/message_box.h"

using namespace zev::plwed;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The rows of two rules the results below use.
constexpr uint16_t kPassives = 35;    // SIMPLEPASS
constexpr uint16_t kRestricted = 33;  // R_WORDS

const char kDocument[] =
    "The file is read by the server.\n"
    "Utilize the key to close the window.\n";
const char kSegmented[] =
    ":qff n=1.The file is read by the server.\n:eqff."
    ":qff n=2.Utilize the key to close the window.\n:eqff.";
const char kPassiveLine[] =
    " 1 0 1 SIMPLEPASS 35 30 30 1 Passive voice: make the agent the subject.&%1The file is "
    "read by the server&%2The server reads the file";
const char kRestrictedLine[] = " 2 0 1 R_WORDS 33 7 7 1 Restricted word.&%1Utilize&%2Use";
const char kSummary[] = "SUMMARY 15 2 2 7.5 50\r\n";
const char kSecondSegmented[] = ":qff n=1.Utilize the key.\n:eqff.";

}  // namespace

class EditorTest : public QObject {
  Q_OBJECT

 private:
  fs::path root_;
  std::vector<zev::platform::Box> boxes_;

  fs::path Path(const char* name) const { return root_ / name; }
  QStringList Arguments() const {
    return {
        "zevplwed",
        QString::fromStdString("/FILES=(" + Path("guide.txt").string() + "," +
                               Path("guide.seg").string() + "," + Path("guide.res").string() + ")"),
        "/MARKUP=ZEVANSI"};
  }
  // Boxes are recorded and answered with their default button.
  void RecordBoxes() {
    zev::platform::SetBoxPresenter([this](const zev::platform::Box& box) {
      boxes_.push_back(box);
      return box.defaultAnswer;
    });
  }
  // The guide and a second document with one finding: the start of a file
  // list naming both.
  std::string TwoDocuments() const {
    WriteText(Path("second.txt"), "Utilize the key.\n");
    WriteText(Path("second.seg"), kSecondSegmented);
    WriteText(Path("second.res"),
              std::string(kRestrictedLine).replace(1, 1, "1") + "\r\n" + kSummary);
    return "/FILES=(" + Path("guide.txt").string() + " " + Path("guide.seg").string() + " " +
           Path("guide.res").string() + " " + Path("second.txt").string() + " " +
           Path("second.seg").string() + " " + Path("second.res").string();
  }
  // The editor on `arguments`, its window shown and its document prepared;
  // null when the preparation did not end.
  static std::unique_ptr<EditorApp> PreparedEditor(const QStringList& arguments) {
    auto editor = std::make_unique<EditorApp>(arguments);
    editor->frame()->show();
    if (!QTest::qWaitFor([&] { return editor->frame()->Prepared(); }, 15000)) return nullptr;
    return editor;
  }
  static QTreeWidgetItem* Problems(MainFrame* frame) {
    return frame->resultsBar()->ProblemsItem(0);
  }

 private slots:
  void init() {
    root_ = fs::temp_directory_path() / ("zevplwed-test-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "settings");
    ::setenv("ZEV_ROOT", root_.c_str(), 1);
    ::unsetenv("ZEV_PROFILE");
    ::setenv("ZADIZOV", (root_ / "help").c_str(), 1);
    fs::create_directories(root_ / "help" / "HELP");
    WriteText(root_ / "help" / "HELP" / "SIMPLEPA.HTM",
              "<html><body><h1>Passives</h1></body></html>");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString((root_ / "settings").string()));
    WriteText(Path("guide.txt"), kDocument);
    WriteText(Path("guide.seg"), kSegmented);
    WriteText(Path("guide.res"),
              std::string(kPassiveLine) + "\r\n" + kRestrictedLine + "\r\n" + kSummary);
    boxes_.clear();
    RecordBoxes();
  }

  void cleanup() {
    zev::platform::SetBoxPresenter({});
    fs::remove_all(root_);
  }

  void walksAppliesFiltersAndSaves() {
    auto editor = PreparedEditor(Arguments());
    QVERIFY(editor != nullptr);
    MainFrame* frame = editor->frame();
    QVERIFY(frame->windowTitle().endsWith("guide.txt"));

    // The findings are listed and the first is shown.
    QTreeWidgetItem* problems = Problems(frame);
    QCOMPARE(problems->childCount(), 2);
    QCOMPARE(frame->resultsBar()->SummaryItem(0)->text(0), QString("Clarity: 50%"));
    QTreeWidget* tree = frame->resultsBar()->tree();
    QCOMPARE(tree->currentItem(), problems->child(0));
    QCOMPARE(frame->problemBar()->Rule(), kPassives);
    std::string proposal;
    uint16_t kind = 0;
    QVERIFY(frame->problemBar()->SelectedProposal(&proposal, &kind));
    QCOMPARE(proposal, std::string("The server reads the file"));
    QCOMPARE(kind, kReplace);
    // The document view marks the problem text.
    PlwContext* context = editor->context();
    QCOMPARE(context->document.currentSegment, 1u);
    QCOMPARE(context->document.markLength, 30u);

    // Walking: the next finding, then no further one (message 952).
    frame->action(Command::NextProblem)->trigger();
    QCOMPARE(tree->currentItem(), problems->child(1));
    QCOMPARE(frame->problemBar()->Rule(), kRestricted);
    QCOMPARE(context->document.currentSegment, 2u);
    frame->action(Command::NextProblem)->trigger();
    QCOMPARE(boxes_.size(), std::size_t{1});
    QVERIFY(boxes_[0].title.find("952") != std::string::npos);

    // Applying the passive's proposal changes segment 1 and takes the
    // finding off the list.
    tree->setCurrentItem(problems->child(0));
    QVERIFY(frame->action(Command::ApplyProposal)->isEnabled());
    frame->action(Command::ApplyProposal)->trigger();
    QCOMPARE(std::string(ZEVBGetSeg(&context->document, 1)->text),
             std::string("The server reads the file.\n"));
    QCOMPARE(problems->childCount(), 1);
    QCOMPARE(frame->problemBar()->Rule(), kRestricted);
    QVERIFY(frame->resultsBar()->SummaryItem(0)->text(0) != QString("Clarity: 50%"));
    QVERIFY(frame->pane()->view()->toPlainText().startsWith("The server reads the file."));

    // Filtering out the restricted words hides the last finding.
    QTabWidget* tabs = frame->resultsBar()->tabs();
    tabs->setCurrentIndex(1);
    auto* filter = frame->resultsBar()->findChild<QListWidget*>("ruleFilter");
    filter->item(kRestricted - 1)->setCheckState(Qt::Unchecked);
    tabs->setCurrentIndex(0);
    QCOMPARE(Problems(frame)->childCount(), 0);

    // Saving writes the document through the host and the results without
    // the handled finding; the filtered one stays in the file.
    frame->action(Command::Save)->trigger();
    QCOMPARE(ReadText(Path("guide.txt")),
             std::string("The server reads the file.\nUtilize the key to close the window.\n"));
    QCOMPARE(ReadText(Path("guide.res")), std::string(kRestrictedLine) + "\r\n*" + kSummary);
    QVERIFY(ReadText(Path("guide.seg")).find("The server reads the file.") != std::string::npos);

    // Help for the current rule opens the help window on its page.
    tree->setCurrentItem(nullptr);
    frame->close();
    QVERIFY(!frame->isVisible());
    QCOMPARE(ReadRuleChecks()[kRestricted], false);
    QCOMPARE(ReadRuleChecks()[kPassives], true);
  }

  void showsRuleHelp() {
    auto editor = PreparedEditor(Arguments());
    QVERIFY(editor != nullptr);
    MainFrame* frame = editor->frame();
    frame->action(Command::RuleHelp)->trigger();
    QVERIFY(frame->helpWindow()->isVisible());
    QVERIFY(frame->helpWindow()->windowTitle() == "PLW Help");
    // A rule without a page: message 13, and the window stays as it was.
    frame->action(Command::NextProblem)->trigger();
    frame->action(Command::RuleHelp)->trigger();
    QCOMPARE(boxes_.size(), std::size_t{1});
    QVERIFY(boxes_[0].title.find("13") != std::string::npos);
    frame->helpWindow()->move(40, 50);
    frame->helpWindow()->resize(300, 200);
    frame->helpWindow()->close();
    QVERIFY(!frame->helpWindow()->isVisible());
    QRect rect;
    QVERIFY(ReadWindowRect(kHelpWindowSection, &rect));
    QCOMPARE(rect.size(), QSize(300, 200));
    frame->close();
  }

  void leavesWithoutSaving() {
    auto editor = PreparedEditor(Arguments());
    QVERIFY(editor != nullptr);
    MainFrame* frame = editor->frame();
    frame->action(Command::ApplyProposal)->trigger();
    frame->action(Command::LeaveWithoutSaving)->trigger();
    QCOMPARE(ReadText(Path("guide.txt")), std::string(kDocument));
    QCOMPARE(ReadText(Path("guide.res")),
             std::string(kPassiveLine) + "\r\n" + kRestrictedLine + "\r\n" + kSummary);
  }

  void closingDuringThePreparationOpensNoDocument() {
    // No results yet: the preparation runs the engine.
    fs::remove(Path("guide.res"));
    EditorApp editor(Arguments());
    MainFrame* frame = editor.frame();
    frame->show();
    frame->close();
    frame->close();
    QVERIFY(!frame->isVisible());
    QTest::qWait(300);
    QVERIFY(!frame->Prepared());
    QVERIFY(frame->pane()->view() == nullptr);
    QCOMPARE(ReadText(Path("guide.txt")), std::string(kDocument));
  }

  void badCommandLineStillCloses() {
    // Four names: message 941, nothing locked, and the editor closes when
    // the preparation fails.
    EditorApp editor({"zevplwed", "/FILES=(a b c d)"});
    QVERIFY(editor.frame() != nullptr);
    editor.frame()->show();
    QTRY_VERIFY_WITH_TIMEOUT(editor.context()->stop != 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!editor.frame()->isVisible(), 5000);
    QVERIFY(!boxes_.empty());
    QVERIFY(boxes_[0].title.find("941") != std::string::npos);
  }

  void addsTermAndDropsItsFindings() {
    const char unknownLine[] = " 2 0 1 UNKNOWN 40 7 7 1 Unknown word.&%1Utilize";
    WriteText(Path("guide.res"), std::string(kPassiveLine) + "\r\n" + unknownLine + "\r\n" +
                                     unknownLine + "\r\n" + kSummary);
    WriteText(Path("terms.txt"), "/* our words */\r\nabc\r\nzeta\r\n");
    QStringList arguments = Arguments();
    arguments << QString::fromStdString("/TRM=" + Path("terms.txt").string());
    auto editor = PreparedEditor(arguments);
    QVERIFY(editor != nullptr);
    MainFrame* frame = editor->frame();
    QAction* addTerm = frame->action(Command::AddTerm);
    QVERIFY(!addTerm->isEnabled());  // a passive is no term
    frame->action(Command::NextProblem)->trigger();
    QVERIFY(addTerm->isEnabled());
    addTerm->trigger();
    QCOMPARE(ReadText(Path("terms.txt")),
             std::string("/* our words */\r\nabc\r\nUtilize\r\nzeta\r\n"));
    // Both findings of the word are gone, and the results were saved.
    QCOMPARE(Problems(frame)->childCount(), 1);
    QCOMPARE(ReadText(Path("guide.res")), std::string(kPassiveLine) + "\r\n*" + kSummary);
    frame->close();
  }

  void aTermFileThatCannotBeWrittenKeepsTheFindings() {
    const char unknownLine[] = " 2 0 1 UNKNOWN 40 7 7 1 Unknown word.&%1Utilize";
    const std::string results =
        std::string(kPassiveLine) + "\r\n" + unknownLine + "\r\n" + unknownLine + "\r\n" + kSummary;
    WriteText(Path("guide.res"), results);
    QStringList arguments = Arguments();
    arguments << QString::fromStdString("/TRM=" + (root_ / "gone" / "terms.txt").string());
    auto editor = PreparedEditor(arguments);
    QVERIFY(editor != nullptr);
    MainFrame* frame = editor->frame();
    frame->action(Command::NextProblem)->trigger();
    frame->action(Command::AddTerm)->trigger();
    QCOMPARE(Problems(frame)->childCount(), 3);
    QCOMPARE(frame->problemBar()->Rule(), uint16_t{40});
    frame->close();
    QCOMPARE(ReadText(Path("guide.res")), results);
  }

  void switchesDocumentsAndListsTen() {
    // Twelve documents: the menu names ten; a finding of the second switches
    // to it.
    std::string list = TwoDocuments();
    for (int i = 2; i < 12; ++i) {
      // The documents are there (a missing one is refused at the start).
      WriteText(root_ / ("more" + std::to_string(i) + ".txt"), "More.\n");
      for (const char* kind : {"txt", "seg", "res"})
        list += " " + (root_ / ("more" + std::to_string(i) + "." + kind)).string();
    }
    auto editor =
        PreparedEditor({"zevplwed", QString::fromStdString(list + ")"), "/MARKUP=ZEVANSI"});
    QVERIFY(editor != nullptr);
    MainFrame* frame = editor->frame();
    QVERIFY(frame->action(static_cast<Command>(32029)) != nullptr);
    QVERIFY(frame->action(static_cast<Command>(32030)) == nullptr);
    QVERIFY(frame->action(Command::FirstDocument)->isChecked());

    ResultsBar* results = frame->resultsBar();
    results->DocumentItem(3)->setExpanded(true);
    QCOMPARE(results->SummaryItem(3)->text(0), QString("Clarity: 50%"));
    results->ProblemsItem(3)->setExpanded(true);
    QCOMPARE(results->ProblemsItem(3)->childCount(), 1);
    results->tree()->setCurrentItem(results->ProblemsItem(3)->child(0));
    QTRY_COMPARE(editor->context()->currentTriple, uint16_t{3});
    QTRY_COMPARE(frame->problemBar()->Rule(), kRestricted);
    QVERIFY(frame->windowTitle().endsWith("second.txt"));
    QVERIFY(frame->action(static_cast<Command>(32021))->isChecked());
    QVERIFY(frame->pane()->view()->toPlainText().startsWith("Utilize the key."));
    // Back to the first through the menu.
    frame->action(Command::FirstDocument)->trigger();
    QCOMPARE(editor->context()->currentTriple, uint16_t{0});
    frame->close();
  }

  void aDocumentReadAgainIsDrawnAgain() {
    std::string list = TwoDocuments() + ")";
    auto editor = PreparedEditor({"zevplwed", QString::fromStdString(list), "/MARKUP=ZEVANSI"});
    QVERIFY(editor != nullptr);
    MainFrame* frame = editor->frame();
    frame->action(Command::ApplyProposal)->trigger();
    QVERIFY(frame->pane()->view()->toPlainText().startsWith("The server reads"));
    // The change is not kept: there and back, the document is read again.
    zev::platform::SetBoxPresenter([](const zev::platform::Box& box) {
      return box.buttons == zev::platform::BoxButtons::YesNoCancel ? zev::platform::BoxAnswer::No
                                                                   : box.defaultAnswer;
    });
    frame->action(static_cast<Command>(32021))->trigger();
    frame->action(Command::FirstDocument)->trigger();
    QCOMPARE(editor->context()->currentTriple, uint16_t{0});
    QCOMPARE(std::string(ZEVBGetSeg(&editor->context()->document, 1)->text),
             std::string("The file is read by the server.\n"));
    QVERIFY(frame->pane()->view()->toPlainText().startsWith("The file is read by the server."));
    frame->action(Command::LeaveWithoutSaving)->trigger();
  }

  void checksSentenceAndAnalysesAgain() {
    // The engine itself: the sentence at the cursor, then the whole document
    // behind the progress dialog.
    auto editor = PreparedEditor(Arguments());
    QVERIFY(editor != nullptr);
    MainFrame* frame = editor->frame();
    frame->action(Command::CheckSentence)->trigger();
    QCOMPARE(boxes_.size(), std::size_t{1});
    QVERIFY(boxes_[0].title.find("957") != std::string::npos);
    QVERIFY(boxes_[0].text.find("Clarity") != std::string::npos);
    frame->action(Command::AnalyseAgain)->trigger();
    // The engine's own findings replace the written ones.
    QVERIFY(ReadText(Path("guide.res")).find("SUMMARY") != std::string::npos);
    QVERIFY(ReadText(Path("guide.res")).find(kSummary) == std::string::npos);
    QCOMPARE(boxes_.size(), std::size_t{1});
    QVERIFY(Problems(frame)->childCount() > 0);
    QVERIFY(frame->resultsBar()->SummaryItem(0)->text(0).startsWith("Clarity: "));
    frame->close();
  }

  void startsWithTheFilterLeftLastTime() {
    {
      auto settings = OpenSettings();
      settings->setValue(QString("ZevPLW-Exception/%1").arg(kRestricted), 0);
    }
    auto editor = PreparedEditor(Arguments());
    QVERIFY(editor != nullptr);
    MainFrame* frame = editor->frame();
    auto* filter = frame->resultsBar()->findChild<QListWidget*>("ruleFilter");
    QCOMPARE(filter->item(kRestricted - 1)->checkState(), Qt::Unchecked);
    QCOMPARE(filter->item(kPassives - 1)->checkState(), Qt::Checked);
    QCOMPARE(Problems(frame)->childCount(), 1);
    QCOMPARE(frame->problemBar()->Rule(), kPassives);
    frame->close();
  }

  void aDocumentThatCannotBeWrittenKeepsTheEditorOpen() {
    auto editor = PreparedEditor(Arguments());
    QVERIFY(editor != nullptr);
    MainFrame* frame = editor->frame();
    frame->action(Command::ApplyProposal)->trigger();
    // The document's place is taken: the write-back fails.
    fs::remove(Path("guide.txt"));
    fs::create_directory(Path("guide.txt"));
    boxes_.clear();
    frame->close();
    QVERIFY(frame->isVisible());
    QVERIFY(!boxes_.empty());
    QCOMPARE(ReadText(Path("guide.seg")), std::string(kSegmented));
    // Once the place is free again, closing saves the change.
    fs::remove(Path("guide.txt"));
    frame->close();
    QVERIFY(!frame->isVisible());
    QCOMPARE(ReadText(Path("guide.txt")),
             std::string("The server reads the file.\nUtilize the key to close the window.\n"));
  }

  void aDocumentThatCannotBeOpenedGetsNothingOfAnother() {
    std::string list = TwoDocuments() + ")";
    auto editor = PreparedEditor({"zevplwed", QString::fromStdString(list), "/MARKUP=ZEVANSI"});
    QVERIFY(editor != nullptr);
    MainFrame* frame = editor->frame();
    frame->action(Command::ApplyProposal)->trigger();
    // The second document went away: switching to it fails (message 43)
    // after the first was saved.
    fs::remove(Path("second.txt"));
    boxes_.clear();
    frame->action(static_cast<Command>(32021))->trigger();
    QVERIFY(!boxes_.empty());
    QVERIFY(ReadText(Path("guide.txt")).find("The server reads") != std::string::npos);
    // Nothing to analyse either: a run would read the other's segments in.
    frame->action(Command::AnalyseAgain)->trigger();
    frame->action(Command::Save)->trigger();
    frame->close();
    QVERIFY(!fs::exists(Path("second.txt")));
    QCOMPARE(ReadText(Path("second.seg")), std::string(kSecondSegmented));
    QCOMPARE(ReadText(Path("second.res")),
             std::string(kRestrictedLine).replace(1, 1, "1") + "\r\n" + kSummary);
  }

  void filesThatAnotherProgramHoldsAreLeftAlone() {
    // A first run leaves the working folder with its copy of the document.
    {
      EditorApp editor(Arguments());
      editor.frame()->show();
      QTRY_VERIFY_WITH_TIMEOUT(editor.frame()->Prepared(), 15000);
      editor.frame()->close();
    }
    fs::path copy;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      if (entry.path().parent_path().filename() == "SOURCE" &&
          QString::fromStdString(entry.path().filename().string()).toLower() == "guide.txt")
        copy = entry.path();
    QVERIFY(!copy.empty());
    // Another program holds the document, which has changed meanwhile.
    WriteText(Path("guide.txt"), "Held elsewhere.\n");
    int held = ::open(Path("guide.txt").c_str(), O_RDONLY);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
    boxes_.clear();
    {
      EditorApp editor(Arguments());
      editor.frame()->show();
      QTRY_VERIFY_WITH_TIMEOUT(!editor.frame()->isVisible(), 5000);
      QVERIFY(!editor.frame()->Prepared());
    }
    ::close(held);
    QVERIFY(!boxes_.empty());
    QVERIFY(boxes_[0].title.find("43") != std::string::npos);
    QCOMPARE(ReadText(copy), std::string(kDocument));
  }

  // A document that is missing at the start is reported with message 43
  // naming it, the editor closes, and no file is made in its place.
  void aMissingDocumentIsReportedAndNotMade() {
    fs::remove(Path("guide.txt"));
    fs::remove(Path("guide.seg"));
    fs::remove(Path("guide.res"));
    {
      EditorApp editor(Arguments());
      editor.frame()->show();
      QTRY_VERIFY_WITH_TIMEOUT(!editor.frame()->isVisible(), 5000);
      QVERIFY(!editor.frame()->Prepared());
    }
    QCOMPARE(boxes_.size(), std::size_t{1});
    QVERIFY(boxes_[0].title.find("43") != std::string::npos);
    QVERIFY(boxes_[0].text.find(Path("guide.txt").string()) != std::string::npos);
    for (const char* name : {"guide.txt", "guide.seg", "guide.res"})
      QVERIFY2(!fs::exists(Path(name)), name);
  }

  void settingsRoundTrip() {
    QWidget window;
    window.setGeometry(120, 80, 640, 480);
    WriteWindowRect(kMainWindowSection, window);
    QRect rect;
    QVERIFY(ReadWindowRect(kMainWindowSection, &rect));
    QCOMPARE(rect.size(), QSize(640, 480));
    RuleChecks checks;
    checks.fill(true);
    checks[7] = false;
    checks[41] = false;
    WriteRuleChecks(checks);
    QCOMPARE(ReadRuleChecks(), checks);
    // The INI file under "Plainwise Editor" holds the registry's sections.
    auto settings = OpenSettings();
    QVERIFY(settings->fileName().endsWith("Plainwise Editor/Plainwise Editor.ini"));
    QCOMPARE(settings->value("ZevPLW-Exception/7").toInt(), 0);
    QCOMPARE(settings->value("ZevPLW-Exception/8").toInt(), 1);
    QCOMPARE(settings->value("ZevPLW-WorkBench/RectRight").toInt() -
                 settings->value("ZevPLW-WorkBench/RectLeft").toInt(),
             640);
    // A rectangle reaching 2000 or beyond is not used.
    settings->setValue("ZevPLW-WorkBench/RectRight", 2000);
    settings->sync();
    QVERIFY(!ReadWindowRect(kMainWindowSection, &rect));
  }

  void hiddenBarsComeBackFloating() {
    {
      EditorApp editor(Arguments());
      MainFrame* frame = editor.frame();
      frame->show();
      QTRY_VERIFY_WITH_TIMEOUT(frame->Prepared(), 15000);
      frame->resultsBar()->hide();
      frame->close();
    }
    EditorApp editor(Arguments());
    MainFrame* frame = editor.frame();
    QVERIFY(!frame->resultsBar()->isHidden());
    QVERIFY(frame->resultsBar()->isFloating());
    QTRY_VERIFY_WITH_TIMEOUT(frame->Prepared(), 15000);
    frame->close();
  }
};

QTEST_MAIN(EditorTest)
#include "editor_test.moc"
