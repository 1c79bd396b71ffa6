#pragma once
// A small random generator with a fixed algorithm (SplitMix64), so that the
// demo database comes out the same on every machine and with every standard
// library: std::mt19937 is fixed, but the distributions over it are not.
#include <cstdint>
#include <vector>

namespace demo {

class Aleatorio {
public:
    explicit Aleatorio(std::uint64_t semilla) : estado_(semilla) {}

    std::uint64_t siguiente() {
        std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number from `desde` to `hasta`, both included.
    long long entre(long long desde, long long hasta) {
        if (hasta <= desde) return desde;
        const auto ancho = static_cast<std::uint64_t>(hasta - desde) + 1;
        return desde + static_cast<long long>(siguiente() % ancho);
    }
    // True `porciento` times out of a hundred.
    bool probable(int porciento) { return entre(0, 99) < porciento; }
    template <typename T>
    const T& elegir(const std::vector<T>& v) { return v[static_cast<std::size_t>(entre(0, static_cast<long long>(v.size()) - 1))]; }

private:
    std::uint64_t estado_;
};

}  // namespace demo
