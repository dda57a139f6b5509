// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int management(const control_struct*, fertilizing_struct*, grazing_struct*, harvesting_struct*, mowing_struct*, planting_struct*, ploughing_struct*, thinning_struct*, irrigation_struct*)
{
    return 0;
}
