#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/platform/AppBridge.h"

namespace engine {

/// The desktop backend of the application-layer bridge: handlers registered
/// by class path, method name and signature and called in-process. A method
/// nobody registered is not found.
class InProcessBridge : public AppBridgeBackend {
public:
    using Handler = std::function<int(const std::vector<BridgeArg>&)>;

    static InProcessBridge* getInstance();

    void registerStaticMethod(const std::string& classPath, const std::string& methodName,
                              const std::string& signature, Handler handler);
    void unregisterAll();

    bool lookup(StaticMethodInfo& info) override;
    void callVoid(const StaticMethodInfo& info, const std::vector<BridgeArg>& args) override;
    int callInt(const StaticMethodInfo& info, const std::vector<BridgeArg>& args) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Handler> handlers_;
};

}  // namespace engine
