/*
 * Turns the reason a run ended into a German sentence for the user, with the frame number put in
 * where the text speaks of a certain picture.
 */
#include "TrackPoint.h"

namespace tavo::track {

QString stopMessage(StopReason reason, int frame) {
    const QString picture = QString::number(frame);
    switch (reason) {
    case StopReason::None:
        // A run that goes on has nothing to report, so the text is empty.
        return {};
    case StopReason::WeakMatch:
        return QStringLiteral("Verfolgung angehalten: Körper auf Bild %1 nicht sicher gefunden. "
                              "Bitte den Punkt von Hand anklicken.")
            .arg(picture);
    case StopReason::LeavesPicture:
        return QStringLiteral("Verfolgung angehalten: Der Körper verlässt auf Bild %1 das Bild.")
            .arg(picture);
    case StopReason::EndOfFilm:
        // From here on the texts name no picture, and `frame` has no effect.
        return QStringLiteral("Verfolgung beendet: Ende des Films erreicht.");
    case StopReason::ByUser:
        return QStringLiteral("Verfolgung abgebrochen.");
    case StopReason::Failed:
        return QStringLiteral("Verfolgung angehalten: Der Punkt konnte nicht aufgezeichnet "
                              "werden.");
    }
    return {};
}

} // namespace tavo::track
