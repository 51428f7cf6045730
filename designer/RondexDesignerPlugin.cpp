// SPDX-License-Identifier: MIT
#include "designer/RondexDesignerPlugin.h"

#include "gauge/Rondex.h"

#include <QIcon>
#include <QPixmap>

namespace rondex {

QString TRondexDesignerPlugin::toolTip() const {
    return QStringLiteral("Rondex dial gauge");
}

QString TRondexDesignerPlugin::whatsThis() const {
    return QStringLiteral("An analog dial gauge: a scale with zones and ticks and one or more "
                          "needles. Set needleCount, the range, the value, the colours of the "
                          "first needle, its knob, the ticks and the values, the zones (one "
                          "\"position colour\" entry each) and followPalette here; connect a "
                          "slider's valueChanged(int) to setValue(int). Other needles' looks "
                          "are set from code.");
}

QIcon TRondexDesignerPlugin::icon() const {
    // The widget box shows a small gauge of the widget's own drawing.
    TRondex gauge;
    // The gauge is never shown, so no layout or window gives it a size. It is set here because
    // grab() renders the widget's current rectangle, which makes the pixmap 32 x 32.
    gauge.resize(32, 32);
    gauge.Scale().SetOptions(TScaleOptions{soShowMajorTicks});
    gauge.SetPosition(65);
    // grab() returns a pixmap of its own, so the icon stays valid after the local gauge is
    // destroyed on return.
    return QIcon(gauge.grab());
}

// Ownership follows Qt's parent rule: a non-null Parent deletes the gauge, otherwise the caller
// must.
QWidget* TRondexDesignerPlugin::createWidget(QWidget* Parent) { return new TRondex(Parent); }

// Designer builds a dropped gauge from this XML, so the class attribute must match the class name
// the plugin reports, namespace included.
QString TRondexDesignerPlugin::domXml() const {
    return QStringLiteral(R"(<ui language="c++">
 <widget class="rondex::TRondex" name="gauge">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>200</width><height>200</height></rect>
  </property>
  <property name="needleCount">
   <number>1</number>
  </property>
 </widget>
</ui>
)");
}

} // namespace rondex
