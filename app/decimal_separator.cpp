#include "decimal_separator.h"

#include <QLocale>

namespace rvfit {

std::string SystemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? std::string(".") : point.toStdString();
}

} // namespace rvfit
