#pragma once
// One XML datagram as the station's other programs read it: the root element and the text
// of each element below it.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

struct XmlDatagram {
    QString root;
    QMap<QString, QString> fields;
};

inline XmlDatagram ReadXmlDatagram(const QByteArray& bytes) {
    XmlDatagram d;
    QXmlStreamReader xml(bytes);
    QString current;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (++depth == 1) d.root = xml.name().toString();
            if (depth == 2) d.fields[current = xml.name().toString()];
        } else if (t == QXmlStreamReader::Characters && depth == 2) {
            d.fields[current] += xml.text().toString();
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << bytes.toStdString();
    return d;
}
