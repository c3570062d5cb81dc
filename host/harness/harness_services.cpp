// Services for a test run, from the image's own service table.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "lib/firmware_applications_u5/applications.h"
#include "lib/firmware_applications_u5/svc_startup.h"

namespace harness {

// Captures a copy of the list; the lookup waits until the returned function is called.
std::function<void()> services(std::vector<std::string> names) {
    return [names = std::move(names)] {
        // The order of `names` is the start order, so a service that depends on another must be
        // listed after it.
        for (const std::string& name : names) {
            bool found = false;
            for (size_t i = 0; i < ORVINEX_SERVICES_COUNT; i++) {
                if (name == ORVINEX_SERVICES[i].name) {
                    run_service(&ORVINEX_SERVICES[i]);
                    found = true;
                }
            }
            if (!found) {
                ADD_FAILURE() << "no service '" << name << "' in the service table";
            }
        }
    };
}

}  // namespace harness
