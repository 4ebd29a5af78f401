#pragma once

namespace tavo {

// Puts the page control on the accessibility bus like a tab widget: the control holds a page
// tab list (the strip it paints) with one page tab per page, named by its caption, selected
// while its page is shown, with a press action that changes the page as a user's click does;
// then the pages themselves. Installed once, by the first page control.
void installPageControlAccessibility();

} // namespace tavo
