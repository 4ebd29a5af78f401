#include "ui/form/TavoUnit.h"

#include "ui/controls/VideoPanel.h"

#include <QPlainTextEdit>

// Shows the help text over the video, or covers it (and every marker) with the video again.
// The flag alone decides: after the video was brought to the front by other means while the
// text was shown, the first press only clears the flag.
void TTavoForm::HilfeSpeedButtonClick() {
    if (HelpVisible) {
        HelpVisible = false;
        VideoPanel->raise();
    } else {
        HelpVisible = true;
        HilfeMemo->raise();
    }
}
