// Moving averages of daily series: a trailing one for the running means of
// temperature, a centred one for smoothing a year of minimum temperatures.
#include <vector>

#include "inputs/inputs.h"

// Trailing mean: output[k] averages input[k - w + 1 .. k]. At the start of
// the series the window holds only the values that exist, with the weights
// of the newest positions. Linear weights (w_flag != 0) give the newest
// value weight w and the oldest weight 1.
int run_avg(const double* input, double* output, int n, int w, int w_flag)
{
    if (n < w) {
        print_line("Error: averaging window longer than input array");
        return 1;
    }
    std::vector<double> wt(static_cast<std::size_t>(w));
    for (int j = 0; j < w; ++j) wt[j] = w_flag ? j + 1.0 : 1.0;

    for (int k = 0; k < n; ++k) {
        double sum = 0.0;
        double wsum = 0.0;
        for (int j = (k < w - 1 ? w - 1 - k : 0); j < w; ++j) {
            sum += wt[j] * input[k - w + 1 + j];
            wsum += wt[j];
        }
        output[k] = sum / wsum;
    }
    return 0;
}

// Centred mean over an odd window (an even w is raised by one), truncated
// at both ends of the series; triangular weights peak at the centre.
int boxcar_smooth(const double* input, double* output, int n, int w, int w_flag)
{
    if (n / 2 < w) {
        print_line("Boxcar window longer than 1/2 array length...");
        print_line("Resize window and try again");
        return 1;
    }
    if (w % 2 == 0) ++w;
    const int tail = w / 2;
    std::vector<double> wt(static_cast<std::size_t>(w));
    for (int i = 0; i < w; ++i) wt[i] = 1.0;
    if (w_flag) {
        for (int i = 0; i < tail; ++i) wt[i] = i + 1.0;
        for (int i = 0; i <= tail; ++i) wt[tail + i] = tail + 1.0 - i;
    }

    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        double wsum = 0.0;
        for (int j = 0; j < w; ++j) {
            int k = i + j - tail;
            if (k < 0 || k >= n) continue;
            sum += wt[j] * input[k];
            wsum += wt[j];
        }
        output[i] = sum / wsum;
    }
    return 0;
}
