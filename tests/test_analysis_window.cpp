// The analysis window "Auswertung" on the offscreen platform: opened and closed from the main
// window, following a change, a click on a valley, the animation started and stopped, the files
// saved and read back, and a file that cannot be written; "Abgabe" saved from the name field and
// hand-ins opened, one and several.

#include "fit_code.h"
#include "hand_in.h"
#include "hand_in_page.h"
#include "layout_parts.h"
#include "page.h"
#include "png_text.h"
#include "raster.h"
#include "support/window_test.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QMessageBox>
#include <QMimeData>
#include <QDropEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace rvfit;
using namespace rvfit::testsupport;

namespace {

[[maybe_unused]] testing::Environment* const Qt =
    AddWindowTestEnvironment("test_analysis_window", TNumberSettings::German);

class AnalysisWindowTest : public TWindowTest {
protected:
    // Kepler-5 b with the suggested fit, and the analysis open.
    TAnalysisWindow& OpenOnKepler()
    {
        StartProgram();
        Choose(Form->RadioButton1);
        Click(Form->Button14);
        Click(Form->Button7);
        Click(Form->Button15);
        return *Form->AnalysisWindow;
    }
};

// The offscreen screen (800 x 600) is too small to hold the view beside the program: it lies over
// the diagram's place, and Button15 stays pressed while it is open.
TEST_F(AnalysisWindowTest, OpensOverTheDiagramPressedFollowsChangesAndCloses)
{
    TAnalysisWindow& analysis = OpenOnKepler();
    ASSERT_TRUE(analysis.isVisible());
    EXPECT_EQ(analysis.windowTitle().toStdString(), "Auswertung");
    EXPECT_EQ(analysis.parentWidget(), Form.get()) << "a panel of the main window";
    EXPECT_EQ(analysis.geometry(), Form->Image1->geometry()) << "exactly over the diagram";
    EXPECT_TRUE(Form->Button15->isChecked());
    EXPECT_TRUE(analysis.Part("ResidualImage")->isVisible()) << "the residuals' page first";
    EXPECT_FALSE(analysis.Part("OrbitImage")->isVisible());
    EXPECT_EQ(analysis.AnalysisCore().ResidualTable().ChiSquare, Form->Model().FitSum);
    EXPECT_NE(analysis.Part<QLabel>("LargestText")->text().toStdString().find("36,47"), std::string::npos);

    Form->ScrollBar4->setValue(2500);
    EXPECT_EQ(analysis.AnalysisCore().ResidualTable().ChiSquare, Form->Model().FitSum) << "follows every change";
    EXPECT_FALSE(analysis.Part<QLabel>("LargestText")->text().contains(QStringLiteral("36,47")));

    analysis.close();
    EXPECT_FALSE(Form->MainWindowCore().State().AnalysisVisible) << "closing the window closes the view";
    EXPECT_EQ(Form->MainWindowCore().State().TimeCursorColumn, -1);
    EXPECT_FALSE(Form->Button15->isChecked());
    Click(Form->Button15);
    EXPECT_TRUE(analysis.isVisible());
    Click(Form->Button15);
    EXPECT_FALSE(analysis.isVisible()) << "a second click closes it";
    EXPECT_FALSE(Form->Button15->isChecked());
}

// A tab shows its page and hides the others; the core holds the page, so it stays when the view
// is closed and opened again.
TEST_F(AnalysisWindowTest, TheTabsShowOnePageAtATime)
{
    TAnalysisWindow& analysis = OpenOnKepler();
    Click(analysis.Part<QPushButton>("Tab3"));
    EXPECT_EQ(Form->ProgramCore().AnalysisPage(), TAnalysisPage::OrbitAndMass);
    EXPECT_TRUE(analysis.Part<QPushButton>("Tab3")->isChecked());
    EXPECT_FALSE(analysis.Part<QPushButton>("Tab1")->isChecked());
    EXPECT_TRUE(analysis.Part("OrbitImage")->isVisible());
    EXPECT_TRUE(analysis.Part("MassText")->isVisible());
    EXPECT_FALSE(analysis.Part("ResidualImage")->isVisible());
    EXPECT_FALSE(analysis.Part("ValleyImage1")->isVisible());
    Click(Form->Button15);
    Click(Form->Button15);
    EXPECT_TRUE(analysis.Part("OrbitImage")->isVisible());
    EXPECT_EQ(analysis.Part<QPushButton>("Tab1")->text().toStdString(), "Abweichungen");
}

// "Vergleich mit der Forschung" on the valleys' page: its page shows the published values, and
// "Zurück zu „χ²-Täler“" in the button's place returns to the valleys.
TEST_F(AnalysisWindowTest, TheComparisonButtonShowsThePublishedValuesAndReturns)
{
    TAnalysisWindow& analysis = OpenOnKepler();
    EXPECT_FALSE(analysis.Part("ResearchText")->isVisible());
    EXPECT_FALSE(analysis.Part("ResearchButton")->isVisible()) << "on the valleys' page only";
    Click(analysis.Part<QPushButton>("Tab2"));
    auto* button = analysis.Part<QPushButton>("ResearchButton");
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text().toStdString(), "Vergleich mit der Forschung");
    EXPECT_EQ(button->accessibleName().toStdString(), "Vergleich mit der Forschung");
    EXPECT_FALSE(button->accessibleDescription().isEmpty());

    Click(button);
    auto* text = analysis.Part<QLabel>("ResearchText");
    EXPECT_TRUE(text->isVisible());
    EXPECT_FALSE(analysis.Part("ValleyImage1")->isVisible()) << "the comparison replaces the valleys";
    EXPECT_TRUE(analysis.Part<QPushButton>("Tab2")->isChecked()) << "a page without a tab keeps its parent's pressed";
    auto* back = analysis.Part<QPushButton>("BackButton3");
    EXPECT_EQ(back->geometry(), button->geometry()) << "the way back where the way there was";
    EXPECT_EQ(back->text().toStdString(), "Zurück zu „χ²-Täler“");
    EXPECT_TRUE(text->text().contains(QStringLiteral("veröffentlicht"))) << text->text().toStdString();
    analysis.FinishValleys();
    EXPECT_TRUE(text->text().contains(QStringLiteral("Unsicherheiten daneben"))) << text->text().toStdString();
    EXPECT_FALSE(text->text().contains(QStringLiteral("werden noch berechnet")));

    Click(analysis.Part<QPushButton>("BackButton3"));
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(analysis.Part("ValleyImage1")->isVisible());
    EXPECT_TRUE(analysis.Part<QPushButton>("Tab2")->isChecked());
}

TEST_F(AnalysisWindowTest, AClickOnAValleyMovesItsScrollBar)
{
    TAnalysisWindow& analysis = OpenOnKepler();
    Click(analysis.Part<QPushButton>("Tab2"));
    analysis.FinishValleys();
    EXPECT_TRUE(analysis.Part<QLabel>("ValleyText")->text().startsWith(QStringLiteral("Exakte Kepler-Bahn, nicht auf Bildpunkte gerundet: χ² = ")))
        << analysis.Part<QLabel>("ValleyText")->text().toStdString();
    const int before = Form->ScrollBar4->value();
    QTest::mouseClick(analysis.Part("ValleyImage2"), Qt::LeftButton, {}, QPoint(40, 70)); // mass, left part
    EXPECT_LT(Form->ScrollBar4->value(), before);
    EXPECT_EQ(analysis.AnalysisCore().ResidualTable().ChiSquare, Form->Model().FitSum);

    analysis.FinishValleys();
    const auto floor = analysis.AnalysisCore().ValleyFloor(TParameter::Mass);
    ASSERT_TRUE(floor);
    analysis.Part("ValleyImage2")->setFocus();
    QTest::keyClick(analysis.Part("ValleyImage2"), Qt::Key_Return);
    EXPECT_EQ(Form->ScrollBar4->value(), *floor) << "Enter: the floor";
}

TEST_F(AnalysisWindowTest, AbspielenMovesTheCursorOnBothPicturesAndAnhaltenStops)
{
    TAnalysisWindow& analysis = OpenOnKepler();
    const int start = analysis.AnalysisCore().CursorColumn();
    EXPECT_EQ(Form->MainWindowCore().State().TimeCursorColumn, start) << "the cursor on the diagram";
    Click(analysis.Part<QPushButton>("Tab3"));
    Click(analysis.Part<QPushButton>("PlayButton"));
    EXPECT_EQ(analysis.Part<QPushButton>("PlayButton")->text().toStdString(), "Anhalten");
    QTest::qWait(250);
    EXPECT_NE(analysis.AnalysisCore().CursorColumn(), start);
    Click(analysis.Part<QPushButton>("PlayButton"));
    EXPECT_EQ(analysis.Part<QPushButton>("PlayButton")->text().toStdString(), "Abspielen");
    const int stopped = analysis.AnalysisCore().CursorColumn();
    QTest::qWait(150);
    EXPECT_EQ(analysis.AnalysisCore().CursorColumn(), stopped);
    EXPECT_EQ(Form->MainWindowCore().State().TimeCursorColumn, stopped);

    Click(analysis.Part<QPushButton>("Tab1"));
    QTest::mousePress(analysis.Part("ResidualImage"), Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(analysis.AnalysisCore().CursorColumn(), 200) << "the residuals share the diagram's columns";
}

TEST_F(AnalysisWindowTest, SpeichernWritesTheTableAndThePictureOrSaysWhyNot)
{
    TAnalysisWindow& analysis = OpenOnKepler();
    const auto dir = std::filesystem::temp_directory_path() / "rvfit_analysis_window";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    QString answer = QString::fromStdString((dir / "kepler.csv").string());
    analysis.AskSavePath = [&answer](const QString& title, const QString& proposed, const QString& filter) {
        EXPECT_EQ(title.toStdString(), AnalysisSaveTitle);
        EXPECT_TRUE(proposed.endsWith(QStringLiteral(".csv"))) << proposed.toStdString();
        EXPECT_TRUE(filter.contains(QStringLiteral("*.csv"))) << filter.toStdString();
        return answer;
    };
    Click(analysis.Part<QPushButton>("Tab3"));
    Click(analysis.Part<QPushButton>("SaveButton"));
    std::ifstream csv(dir / "kepler.csv", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(csv)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find(";36,47"), std::string::npos);
    // The diagram with its curve beside the table, whatever the data panel shows, and the
    // "Diagramm" export as it was.
    EXPECT_TRUE(std::filesystem::exists(dir / "kepler-diagramm.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "kepler.png"));

    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    const auto missing = dir / "fehlt" / "x.csv";
    answer = QString::fromStdString(missing.string());
    Click(analysis.Part<QPushButton>("SaveButton"));
    EXPECT_TRUE(shown.contains(QStringLiteral("konnte nicht gespeichert werden"))) << shown.toStdString();
    EXPECT_FALSE(std::filesystem::exists(missing));
    std::filesystem::remove_all(dir);
}

// Every kind of part the layout can hold has a row in the window's table of part makers.
// "Link kopieren" puts the code on the clipboard and says so; a code typed into the field and
// Enter (or "Code öffnen") brings that fit back with the focus left in the field; a bad code says
// in German what is wrong and changes nothing.
TEST_F(AnalysisWindowTest, CodeOeffnenOpensATypedCodeAndRefusesABadOne)
{
    TAnalysisWindow& analysis = OpenOnKepler();
    const TFitText handedOut = Form->ProgramCore().Fit();
    Click(analysis.Part<QPushButton>("CopyFitButton"));
    const QString code = QGuiApplication::clipboard()->text();
    EXPECT_EQ(code.toStdString(), rvfit::FitCode(handedOut));
    EXPECT_TRUE(analysis.Part<QLabel>("FitStatus")->text().startsWith(QStringLiteral("Code kopiert")));

    Form->ScrollBar4->setValue(2500);
    ASSERT_NE(Form->ProgramCore().Fit(), handedOut);
    auto* field = analysis.Part<QLineEdit>("FitField");
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, code.toLower());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(Form->ProgramCore().Fit(), handedOut);
    EXPECT_EQ(Form->ScrollBar4->value(), handedOut.Positions.Mass) << "the window shows the opened fit";
    EXPECT_EQ(analysis.Part<QLabel>("FitStatus")->text().toStdString(), "Aufgabe geöffnet.");
    EXPECT_EQ(QApplication::focusWidget(), field) << "the focus stays in the field";

    Form->ScrollBar4->setValue(2500);
    const TFitText shown = Form->ProgramCore().Fit();
    field->clear();
    QTest::keyClicks(field, code.left(7));
    Click(analysis.Part<QPushButton>("OpenFitButton"));
    EXPECT_EQ(Form->ProgramCore().Fit(), shown) << "a bad code changes nothing";
    TProgramCore reference;
    EXPECT_EQ(analysis.Part<QLabel>("FitStatus")->text().toStdString(),
              reference.OpenText(code.left(7).toStdString()).Message);
    EXPECT_EQ(field->text(), code.left(7)) << "the pupil's text stays to be corrected";
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder for a test's files, removed when the test ends.
struct TTempFolder {
    explicit TTempFolder(const char* name) : Path(std::filesystem::temp_directory_path() / name)
    {
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~TTempFolder() { std::filesystem::remove_all(Path); }
    QString operator/(const std::string& name) const { return QString::fromStdString((Path / name).string()); }
    std::filesystem::path Path;
};

// Enter in the name field asks for the hand-in; the dialog comes once the valleys are computed in
// the window's own Steps, proposes the core's name, and the file written is a PNG that carries the
// fit's code. A cancelled dialog saves nothing and says so.
TEST_F(AnalysisWindowTest, EnterInTheNameFieldSavesTheHandInOnceTheValleysAreDone)
{
    TAnalysisWindow& analysis = OpenOnKepler();
    const TTempFolder folder("rvfit_hand_in_window");
    std::vector<QString> proposed;
    QString answer;
    analysis.AskSavePath = [&](const QString& title, const QString& name, const QString& filter) {
        EXPECT_EQ(title.toStdString(), HandInSaveTitle);
        EXPECT_TRUE(filter.contains(QStringLiteral("*.png"))) << filter.toStdString();
        proposed.push_back(name);
        return answer.isNull() ? folder / name.toStdString() : answer;
    };
    Click(analysis.Part<QPushButton>("Tab4"));
    auto* field = analysis.Part<QLineEdit>("PupilNameField");
    ASSERT_TRUE(field->isVisible());
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Anna Beispiel"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(proposed.empty()) << "no dialog before the valleys are computed";
    ASSERT_TRUE(QTest::qWaitFor([&proposed] { return !proposed.empty(); }, 60000)) << "the Steps never saved";
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_TRUE(proposed[0].contains(QStringLiteral("Anna-Beispiel"))) << "the core's name: " << proposed[0].toStdString();
    EXPECT_TRUE(proposed[0].endsWith(QStringLiteral(".png"))) << proposed[0].toStdString();

    const std::string bytes = FileText(folder.Path / proposed[0].toStdString());
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const std::string code = rvfit::FitCode(Form->ProgramCore().Fit());
    EXPECT_NE(bytes.find(std::string("tEXtrvfit-code") + '\0' + code), std::string::npos) << "the code's chunk";
    const QString status = analysis.Part<QLabel>("HandInStatus")->text();
    EXPECT_TRUE(status.contains(proposed[0])) << status.toStdString();

    answer = QStringLiteral("");
    Click(analysis.Part<QPushButton>("SaveHandInButton"));
    EXPECT_EQ(proposed.size(), 2u) << "the valleys stand: the dialog at once";
    EXPECT_EQ(analysis.Part<QLabel>("HandInStatus")->text().toStdString(), "Nicht gespeichert.");
    QTest::qWait(50);
    EXPECT_EQ(proposed.size(), 2u) << "once per request";
}

// "Abgaben öffnen": one file reopens its fit on "Abgabe" with the pupil's name; several, among them
// a file that is no hand-in and one that cannot be read, make the class table, with a row that
// wraps for each and the bad ones named; "Tabelle speichern" writes its CSV; a drop opens files too.
TEST_F(AnalysisWindowTest, AbgabenOeffnenShowsOneHandInOrTheClassTable)
{
    TAnalysisWindow& analysis = OpenOnKepler();
    const TTempFolder folder("rvfit_hand_ins_window");
    analysis.AskSavePath = [&folder](const QString&, const QString& name, const QString&) {
        return folder / name.toStdString();
    };
    Click(analysis.Part<QPushButton>("Tab4"));
    QTest::keyClicks(analysis.Part<QLineEdit>("PupilNameField"), QStringLiteral("Anna"));
    Click(analysis.Part<QPushButton>("SaveHandInButton"));
    analysis.FinishValleys();
    const TFitText anna = Form->ProgramCore().Fit();
    std::vector<std::filesystem::path> saved;
    for (const auto& file : std::filesystem::directory_iterator(folder.Path))
        saved.push_back(file.path());
    ASSERT_EQ(saved.size(), 1u);
    std::filesystem::copy_file(saved[0], folder.Path / "ben.png");
    std::ofstream(folder.Path / "notiz.png") << "keine Abgabe";

    Form->ScrollBar4->setValue(2500);
    analysis.Part<QLineEdit>("PupilNameField")->clear();
    QStringList picked{QString::fromStdString(saved[0].string())};
    analysis.AskOpenPaths = [&picked](const QString& title, const QString&) {
        EXPECT_EQ(title.toStdString(), HandInOpenTitle);
        return picked;
    };
    Click(analysis.Part<QPushButton>("OpenHandInsButton"));
    EXPECT_TRUE(QTest::qWaitFor([this, &anna] { return Form->ProgramCore().Fit() == anna; }, 10'000)) << "the hand-in's fit";
    EXPECT_EQ(Form->ScrollBar4->value(), anna.Positions.Mass);
    EXPECT_TRUE(analysis.Part("HandInStatus")->isVisible());
    EXPECT_EQ(analysis.Part<QLineEdit>("PupilNameField")->text().toStdString(), "Anna");

    picked = {QString::fromStdString(saved[0].string()), folder / "ben.png", folder / "notiz.png", folder / "fehlt.png"};
    Click(analysis.Part<QPushButton>("OpenHandInsButton"));
    auto* list = analysis.Part<QListWidget>("ClassList");
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 10'000));
    EXPECT_FALSE(analysis.Part("PupilNameField")->isVisible());
    ASSERT_EQ(list->count(), 4);
    EXPECT_TRUE(list->wordWrap());
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "rows wrap rather than run off";
    QString rows;
    for (int i = 0; i < list->count(); ++i)
        rows += list->item(i)->text() + QLatin1Char('\n');
    EXPECT_TRUE(rows.contains(QStringLiteral("notiz.png"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("fehlt.png"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("„fehlt.png“ wurde nicht gefunden"))) << rows.toStdString();
    EXPECT_TRUE(analysis.Part<QLabel>("ClassSummary")->text().startsWith(QStringLiteral("Klassentabelle: 2 Abgaben")));
    // The ranges come with the window's steps, into the rows as they stand (so the list keeps
    // where it was scrolled).
    const QSignalSpy reset(list->model(), &QAbstractItemModel::modelReset);
    const QSignalSpy removed(list->model(), &QAbstractItemModel::rowsRemoved);
    EXPECT_TRUE(QTest::qWaitFor([list] { return list->item(1)->text().contains(QStringLiteral("Ergebnisse")); }, 60'000));
    EXPECT_EQ(reset.count() + removed.count(), 0);

    Click(analysis.Part<QPushButton>("SaveClassTableButton"));
    int tables = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder.Path))
        tables += file.path().extension() == ".csv";
    EXPECT_EQ(tables, 1);

    // A file dropped on the main window opens as a picked one.
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(folder / "ben.png")});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(Form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << "files are welcome";
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(Form.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 10'000));
    EXPECT_TRUE(analysis.Part("PupilNameField")->isVisible()) << "one hand-in: its page";
}

// Counts the times a widget is shown.
class TShowCounter : public QObject {
public:
    explicit TShowCounter(QWidget* watched) { watched->installEventFilter(this); }
    int Shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        Shown += event->type() == QEvent::Show;
        return false;
    }
};

// Files are read off the window's thread: a pipe among them is named, never waited for, and so is
// a folder without hand-ins. A newer open supersedes an older one still on its way: the older's
// class table never shows.
TEST_F(AnalysisWindowTest, APipeIsNamedAndANewerOpenSupersedesAnOlderOne)
{
    TAnalysisWindow& analysis = OpenOnKepler();
    Click(analysis.Part<QPushButton>("Tab4"));
    const TTempFolder folder("rvfit_hand_ins_pipe");
    ASSERT_EQ(::mkfifo((folder.Path / "pipe.png").c_str(), 0644), 0);
    std::filesystem::create_directory(folder.Path / "ohne");
    auto* status = analysis.Part<QLabel>("HandInStatus");
    analysis.OpenFiles({folder / "pipe.png", folder / "ohne"});
    ASSERT_TRUE(QTest::qWaitFor([status] { return status->text().contains(QStringLiteral("Keine der Dateien")); }, 10'000));
    EXPECT_TRUE(status->text().contains(QStringLiteral("„pipe.png“ ist keine gewöhnliche Datei"))) << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QStringLiteral("„ohne“ ist ein Ordner ohne Abgaben darin"))) << status->text().toStdString();

    const std::vector<TPngText> texts = {{HandInCodeKeyword, FitCode(Form->ProgramCore().Fit()), false}};
    const std::vector<std::uint8_t> handIn = AddPngTexts(EncodePng(TRaster(4, 4)), texts);
    std::ofstream(folder.Path / "anna.png", std::ios::binary).write(reinterpret_cast<const char*>(handIn.data()), static_cast<std::streamsize>(handIn.size()));
    auto* list = analysis.Part<QListWidget>("ClassList");
    const TShowCounter listShown(list);
    analysis.OpenFiles({folder / "anna.png", folder / "pipe.png"});
    analysis.OpenFiles({folder / "fehlt.png"});
    ASSERT_TRUE(QTest::qWaitFor([status] { return status->text().contains(QStringLiteral("„fehlt.png“ wurde nicht gefunden")); }, 10'000));
    QTest::qWait(300);
    EXPECT_EQ(listShown.Shown, 0) << "the superseded class table never opened";
    EXPECT_TRUE(status->text().contains(QStringLiteral("fehlt.png"))) << status->text().toStdString();
}

TEST(AnalysisWindowKinds, TheWindowMakesEveryKindOfPart)
{
    for (const TAnalysisPartKind kind : AnalysisPartKinds)
        EXPECT_TRUE(TAnalysisWindow::MakesKind(kind)) << AnalysisPartKindName(kind);
}

// A page made up here, as a feature would bring one: a tab "Notizen", a text and a button that
// counts its clicks in the text.
constexpr TAnalysisPage NotesPage{7};
constexpr int CountClick = 1;

void AddNoteRows(TAnalysisLayout& layout)
{
    AddAnalysisPage(layout, NotesPage, "Notizen", 80);
    layout.Entries.push_back(MakeText("NoteText", NotesPage, PartMargin, PageTop, 300, 40, nullptr, "noteText"));
    layout.Entries.push_back(MakeCommandButton("NoteButton", NotesPage, PartMargin, PageTop + 50, PartButtonWidth,
                                               "Zählen", "zählt die Klicks", CountClick));
}

class TNotesPage final : public TPageWithTexts {
public:
    explicit TNotesPage(TPagePort&) {}
    std::string Text(const TAnalysisEntry& part) const override
    {
        return part.TextKey == "noteText" ? "Geklickt: " + std::to_string(Clicks) : std::string();
    }
    void Act(const TAnalysisEntry&, int command) override
    {
        if (command == CountClick)
            SetText(Shown, std::to_string(++Clicks));
    }

private:
    int Clicks = 0;
    std::string Shown;
};

const TPageKind NotesKind = {AddNoteRows, [](TPagePort& port) -> std::unique_ptr<TPage> {
                                 return std::make_unique<TNotesPage>(port);
                             }};

// The window makes the made-up page's tab, text and button from the layout, shows its text and
// routes its click to it: a new page needs no line in a view.
TEST(AnalysisWindowPages, AMadeUpPageNeedsNoLineInTheView)
{
    std::vector<const TPageKind*> kinds(StandardPageKinds().begin(), StandardPageKinds().end());
    kinds.push_back(&NotesKind);
    TProgramCore program(",", [] { return 0.0; }, kinds);
    program.Run(&TFormCore::FormCreate);
    program.Click("Button12");
    program.Click(AnalysisButton);
    TAnalysisWindow* shown = nullptr;
    TAnalysisWindow window(program, {[&program, &shown](const std::function<void(TProgramCore&)>& event) {
                                         event(program);
                                         shown->Show();
                                     },
                                     [] {}});
    shown = &window;
    window.Show();
    window.show();
    QApplication::processEvents();

    auto* tab = window.Part<QPushButton>("Tab5");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->text().toStdString(), "Notizen");
    tab->click();
    EXPECT_EQ(program.AnalysisPage(), NotesPage);
    auto* text = window.Part<QLabel>("NoteText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->text().toStdString(), "Geklickt: 0");
    window.Part<QPushButton>("NoteButton")->click();
    window.Part<QPushButton>("NoteButton")->click();
    EXPECT_EQ(text->text().toStdString(), "Geklickt: 2");
    EXPECT_FALSE(window.Part("ResidualImage")->isVisible()) << "the page alone is shown";
}

} // namespace
