// One-line state messages shown as the title of an otherwise empty 2D graph.
#pragma once

class CPlotvane2D;

// "Position wird gerechnet... einen Moment bitte..." while the position calculates. Nothing for a null graph.
void ShowCalculatingMessage(CPlotvane2D* wnd);
// "Es liegen keine Rechenergebnisse vor..." when there is nothing to show. Nothing for a null graph.
void ShowNoResultsMessage(CPlotvane2D* wnd);
