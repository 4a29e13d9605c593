// RTCM 3 frames built for tests: messages packed bit by bit, framed with a correct CRC-24Q.
#pragma once

#include "positioning/Rtcm3.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace rtcmtest {

class BitWriter {
  public:
    void Put(std::uint64_t value, int bits) {
        for (int b = bits - 1; b >= 0; --b) {
            if (pos_ % 8 == 0) bytes_.push_back(0);
            if ((value >> b) & 1) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (pos_ % 8));
            ++pos_;
        }
    }
    void PutText(const std::string& text) {
        Put(text.size(), 8);
        for (char c : text)
            Put(static_cast<unsigned char>(c), 8);
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
    int pos_ = 0;
};

// 0xD3, length, payload, CRC-24Q over all of it.
inline QByteArray Frame(const std::vector<std::uint8_t>& payload) {
    QByteArray f;
    f.append(char(0xD3));
    f.append(char((payload.size() >> 8) & 3));
    f.append(char(payload.size() & 0xFF));
    for (auto b : payload)
        f.append(char(b));
    const std::uint32_t crc =
        varnel::Crc24q(reinterpret_cast<const unsigned char*>(f.constData()), static_cast<size_t>(f.size()));
    f.append(char(crc >> 16));
    f.append(char(crc >> 8));
    f.append(char(crc));
    return f;
}

inline std::uint64_t Coord38(double metres) {
    const auto v = static_cast<std::int64_t>(std::llround(metres * 10000.0));
    return static_cast<std::uint64_t>(v) & ((std::uint64_t(1) << 38) - 1);
}

struct Arp {
    int id = 0;
    double x = 0, y = 0, z = 0;
    int itrf = 0;
    bool gps = true, glonass = true, galileo = false;
    int referenceStation = 0;
};

// 1005 (19 payload bytes) or, with a height, 1006 (21 bytes).
inline QByteArray StationFrame(const Arp& a, int number = 1005, double height = 0) {
    BitWriter w;
    w.Put(number, 12);
    w.Put(a.id, 12);
    w.Put(a.itrf, 6);
    w.Put(a.gps, 1);
    w.Put(a.glonass, 1);
    w.Put(a.galileo, 1);
    w.Put(a.referenceStation, 1);
    w.Put(Coord38(a.x), 38);
    w.Put(0, 2);
    w.Put(Coord38(a.y), 38);
    w.Put(0, 2);
    w.Put(Coord38(a.z), 38);
    if (number == 1006) w.Put(static_cast<std::uint64_t>(std::llround(height * 10000.0)), 16);
    return Frame(w.Bytes());
}

// 1008: antenna descriptor, setup id and antenna serial.
inline QByteArray AntennaFrame(int id, const std::string& type, int setup, const std::string& serial) {
    BitWriter w;
    w.Put(1008, 12);
    w.Put(id, 12);
    w.PutText(type);
    w.Put(setup, 8);
    w.PutText(serial);
    return Frame(w.Bytes());
}

// 1033: antenna descriptor, setup id, antenna serial, receiver type, firmware and serial.
inline QByteArray ReceiverFrame(int id, const std::string& type, int setup, const std::string& antSerial,
                                const std::string& rxType, const std::string& firmware,
                                const std::string& rxSerial) {
    BitWriter w;
    w.Put(1033, 12);
    w.Put(id, 12);
    w.PutText(type);
    w.Put(setup, 8);
    w.PutText(antSerial);
    w.PutText(rxType);
    w.PutText(firmware);
    w.PutText(rxSerial);
    return Frame(w.Bytes());
}

// Any message number with a payload of `length` bytes (number, station id, then zeros).
inline QByteArray PlainFrame(int number, int length = 8, int id = 0) {
    BitWriter w;
    w.Put(number, 12);
    w.Put(id, 12);
    for (int i = 3; i < length; ++i)
        w.Put(0, 8);
    return Frame(w.Bytes());
}

} // namespace rtcmtest
