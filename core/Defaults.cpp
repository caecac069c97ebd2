/*
 * Fills the gas catalogue and the program-wide settings with built-in values. The catalogue is
 * reset whatever it holds, while the channels of gDefaultInstrument, the password and the
 * calibration values are filled only where they are still unset. SetGasCatalogDefaults has to run
 * before SetProgramDefaults: it puts -101 into gFactAutoCal, which the other then replaces for
 * each channel it fills.
 */
#include "core/Defaults.h"

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "instrument/clsInstrument.h"

namespace {
struct DefaultChannel {
    const char *name;
    qint16 points;
    const char *unit;
    float warning, alarm, stel, twa, digit, fullScale, autoCal;
};

// A fresh record marks an unset channel with the no-value full scale, a cleared one with 0.
bool noFullScale(float fullScale)
{
    return fullScale == 0 || fullScale == -101.0f;
}

void fillEntry(GasCatalogEntry &e, const DefaultChannel &d)
{
    e.Enabled = true;
    e.Locked = false;
    e.Name = QString::fromLatin1(d.name);
    e.Points = d.points;
    e.Unit = QString::fromLatin1(d.unit);
    e.Warning = d.warning;
    e.Alarm = d.alarm;
    e.STEL = d.stel;
    e.TWA = d.twa;
    e.Digit = d.digit;
    e.FullScale = d.fullScale;
    e.AutoCal = d.autoCal;
}
}  // namespace

void SetGasCatalogDefaults()
{
    for (int ch = 0; ch < 4; ++ch)
        gFactAutoCal[ch] = -101;
    // Only Enabled and Name are reset; an entry not filled below keeps its earlier limits and its
    // Locked flag.
    for (int ch = 0; ch < 5; ++ch)
        for (int e = 0; e < 8; ++e) {
            gGasCatalog[ch][e].Enabled = false;
            gGasCatalog[ch][e].Name.clear();
        }
    fillEntry(gGasCatalog[0][0], {"CH4", 0, "%LEL", 10, 50, -1, -1, 1, 100, 50});
    fillEntry(gGasCatalog[0][1], {"HC ", 0, "%LEL", 10, 50, -1, -1, 1, 100, 50});
    fillEntry(gGasCatalog[1][0], {"O2", 1, "%", 19.5f, 23.5f, -1, -1, 0.1f, 40, 12});
    fillEntry(gGasCatalog[2][0], {"H2S", 1, "ppm", 10, 30, 15, 10, 0.5f, 100, 25});
    fillEntry(gGasCatalog[3][0], {"CO ", 0, "ppm", 25, 50, 200, 25, 1, 500, 50});
}

QString DefaultAccessPassword()
{
    return GetResText(101) == QLatin1String("EN") ? QStringLiteral("qmt") : QStringLiteral("Qmadm");
}

void SetProgramDefaults()
{
    gDataLocation = gStartFolder;
    gGraphColors = {65280, 16711680, 33023, 255, 16711935, 57568};
    if (!gAppFontCreated) {
        gAppFont = AppFontDesc();
        // The window's design sizes were drawn for Arial; where it is missing the platform maps the
        // name to a font of the same metrics.
        gAppFont.name = QStringLiteral("Arial");
        gAppFontCreated = true;
    }
    // Set outside the guard, so the size returns to 9 on every run, while a later run keeps the
    // font's other fields.
    gAppFont.size = 9;
    // Month/day/year hour:minute:second with the separators written literally under any locale.
    gSqlDateFormat = QStringLiteral("mm\"/\"dd\"/\"yyyy hh\":\"nn\":\"ss");
    // 0 means unset: {0, 20, 0, 0} becomes {50, 20, 25, 50}.
    const std::array<float, 4> calibRange{50, 12, 25, 50};
    for (int ch = 0; ch < 4; ++ch)
        if (gCalibRange[ch] == 0)
            gCalibRange[ch] = calibRange[ch];

    // Matches the catalogue rows for these gases except in autoCal: H2S has 10 here and 25 there,
    // CO 100 here and 50 there.
    static const DefaultChannel channels[4] = {
        {"CH4", 0, "%LEL", 10, 50, -1, -1, 1, 100, 50},
        {"O2", 1, "%", 19.5f, 23.5f, -1, -1, 0.1f, 40, 12},
        {"H2S", 1, "ppm", 10, 30, 15, 10, 0.5f, 100, 10},
        {"CO ", 0, "ppm", 25, 50, 200, 25, 1, 500, 100},
    };
    clsInstrument &d = gDefaultInstrument;
    for (int ch = 0; ch < 4; ++ch) {
        // A channel is kept or filled as a whole. Once filled, its full scale is 100, 40, 100 or
        // 500, so a second run skips it and leaves its limits alone.
        if (!noFullScale(d.GasFullScale(ch)))
            continue;
        const DefaultChannel &c = channels[ch];
        d.setgasName(ch, QString::fromLatin1(c.name));
        d.setGasPoint(ch, c.points);
        d.setGasUnit(ch, QString::fromLatin1(c.unit));
        d.setWarning(ch, c.warning);
        d.setAlarm(ch, c.alarm);
        d.setStel(ch, c.stel);
        d.setTwa(ch, c.twa);
        d.setGasDesit(ch, c.digit);
        d.setGasFullScale(ch, c.fullScale);
        d.setAutoCalib(ch, c.autoCal);
        gFactAutoCal[ch] = c.autoCal;
        d.setGasEnabled(ch, true);
        gGasLocked[ch] = false;
    }
    if (noFullScale(d.GasFullScale(4)))
        d.setGasDesit(4, 1);

    if (gAccessPassword.isEmpty())
        gAccessPassword = DefaultAccessPassword();
    for (float &w : gPrintLineWidths)
        if (w < 1 || w > 100)
            w = 1;
    // 0 stands for unset in all three waits, so a wait of 0 cannot be kept: here it becomes 45.
    if (gCalSpanOffWait == 0)
        gCalSpanOffWait = 45;
    if (gCalSpanOnWait == 0)
        gCalSpanOnWait = 90;
    if (gCalUnitOnWait == 0)
        gCalUnitOnWait = 45;
    gCompletelyView = true;
    gCompletelyRead = false;
}
