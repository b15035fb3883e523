#include "qt_texts.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QTranslator>

namespace rvfit {

bool LoadQtGerman(QApplication& application, const QString& directory)
{
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_de"), directory)) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

bool TQtMenuBlocker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu)
        return false;
    return qobject_cast<QScrollBar*>(watched) != nullptr || qobject_cast<QLineEdit*>(watched) != nullptr;
}

void SpeakGerman(QApplication& application)
{
    if (!LoadQtGerman(application, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installEventFilter(new TQtMenuBlocker(&application));
}

} // namespace rvfit
