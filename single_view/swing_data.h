#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

class QIODevice;

// The tables of one single view window: the swing read from a data file and
// everything computed from it. Index 0 of every dimension is never used.
struct SwingTables {
    static constexpr int kLastFrame = 200;
    static constexpr int kChannels = 6; // x and y of P1, P2, P3
    static constexpr int kFrames = kLastFrame + 1;

    using Quantities = std::array<double, 4>; // 1 position, 2 velocity, 3 acceleration
    using AngleRow = std::array<double, 4>;   // 1 angle, 2 rate, 3 acceleration

    std::array<std::array<Quantities, kChannels + 1>, kFrames> SwingData{};
    float ScaleRaw = 0;
    float ScaleReal = 0;
    std::int16_t SwingTopFrame = 0;
    std::int16_t EndFrame = 0;
    std::int16_t FrameCount = 0;
    std::array<float, kFrames> RecordTime{};
    std::array<std::int16_t, kFrames> FirstField{};
    std::array<AngleRow, kFrames> DirectionAngle{};
    std::array<AngleRow, kFrames> RelativeAngle{};

    // Checked access: a frame outside 0..200 is a subscript error.
    double& Swing(int frame, int channel, int quantity);
    double Swing(int frame, int channel, int quantity) const;
    float Time(int frame) const;
    double& Direction(int frame, int column);
    double& Relative(int frame, int column);
    double Direction(int frame, int column) const;
    double Relative(int frame, int column) const;

    void ClearSwingData() { SwingData = {}; }
    // What belongs to one swing alone, reset before each read so that nothing of
    // an earlier swing reaches a later one.
    void ResetForRead();
};

// Throws the subscript error for a frame outside the tables.
void CheckFrame(int frame);

// The six coordinates of each record as read, before scaling.
using RawCoordinates =
    std::array<std::array<double, SwingTables::kChannels + 1>, SwingTables::kFrames>;

// Splits a swing data file into its fields: separated by commas or line breaks,
// blanks before a field skipped, a field that begins with a double quote runs to
// the next double quote (the quotes are not part of it).
class SwingFieldReader {
public:
    explicit SwingFieldReader(QIODevice& device) : device_(device) {}
    bool AtEnd() const;
    // False when the file has ended before the field began.
    bool ReadField(QByteArray& field);

private:
    bool next(char& c);
    bool peek(char& c) const;
    void skipLineBreakRest(char c);
    QIODevice& device_;
};

// Reads and deciphers a swing data file into tables and runs the channel
// kinematics over it. The first failure ends the read with a ProgramError whose
// description names the file, the record and the field; the values decoded
// before it stay. The file is always closed on return.
void ReadSwingFile(SwingTables& tables, const QString& path, const QByteArray& key);
