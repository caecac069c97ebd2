#pragma once

// Qt's own texts (the buttons of message boxes, the file dialog) in the interface language: Qt's
// Japanese catalogue under the Japanese interface. Needs the application object; false when the
// catalogue is not installed (Qt's texts then stay English).
bool LoadQtTranslations();
