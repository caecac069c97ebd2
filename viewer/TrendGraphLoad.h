#pragma once

class DataViewer;

// Fills the data viewer's graph from the selection's interval or alarm trend (set as the viewer's
// LoadTrendGraph): one series per channel, the titles, the samples (an interval trend by its change
// points), the event marks, the zoom list, the channel boxes and the IR option.
void AttachTrendGraph(DataViewer *viewer);
