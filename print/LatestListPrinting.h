#pragma once

class HistoryPage;
class frmMain;

// Lets the history page's two print buttons print their lists through the print window.
void AttachLatestListPrinting(HistoryPage *page, frmMain *window);
