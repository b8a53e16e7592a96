#include "failure_box.h"

#include "application_title.h"
#include "failure_description.h"
#include "fpu_control.h"
#include "modal_box.h"

QString withFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void reportFailure(const std::exception_ptr &failure)
{
    // Whatever the failing step left in the x87 unit must not reach the next calculation.
    loadArithmeticEnvironment();
    showModalBox(
        { QMessageBox::Critical, applicationTitle(), withFullStop(innermostMessage(failure)) });
}
