#pragma once
// Qt's own texts in German, as every text of the window is: the context menus Qt gives edit fields
// and scroll bars ("Kopieren", "Hier scrollen") and the buttons of message boxes. A pupil on a
// German desktop expects these menus where every other program has them, so they are kept and
// translated rather than switched off. Qt's German translation comes with Debian's
// qt6-translations-l10n; where it is missing, those menus are switched off instead, so that no
// English shows either way.

#include <QObject>
#include <QString>

class QApplication;

namespace rvfit {

// Loads qtbase_de.qm from `directory` into `application`; false when the file is missing or
// unreadable.
bool LoadQtGerman(QApplication& application, const QString& directory);

// Swallows the context-menu requests of the widgets whose only menu is Qt's own (edit fields,
// scroll bars), installed on the application or on a single widget.
class TQtMenuBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Qt's German translation from Qt's translations folder, or no Qt menus without it.
void SpeakGerman(QApplication& application);

} // namespace rvfit
