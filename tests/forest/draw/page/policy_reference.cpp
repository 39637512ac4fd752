// The library's find and four-argument unify on a forest and operations read from standard
// input, for the page's script to be held to: the same forest and operations, the same
// roots, parents, group sizes and counts.
//
// Input: the node count, every node's parent, then one operation a line, "find A POLICY" or
// "unify A B LINK FIND". Output: each operation's root, a line each, then "parents" and every
// parent, "sizes" and each root's group size (0 for a node that is not a root), "groups",
// "followed" and "changed".

#include <cstdio>
#include <iostream>
#include <string>
#include <unionfind/union_find.hpp>

namespace {

unionfind::FindPolicy findPolicyNamed(const std::string& name) {
    using unionfind::FindPolicy;
    for (const FindPolicy policy :
         {FindPolicy::none, FindPolicy::compression, FindPolicy::halving, FindPolicy::splitting}) {
        if (name == unionfind::nameOf(policy)) return policy;
    }
    std::cerr << "no find policy " << name << '\n';
    std::exit(2);
}

unionfind::LinkPolicy linkPolicyNamed(const std::string& name) {
    using unionfind::LinkPolicy;
    for (const LinkPolicy policy :
         {LinkPolicy::size, LinkPolicy::rank, LinkPolicy::index, LinkPolicy::rem}) {
        if (name == unionfind::nameOf(policy)) return policy;
    }
    std::cerr << "no link policy " << name << '\n';
    std::exit(2);
}

}  // namespace

int main() {
    int n = 0;
    if (!(std::cin >> n) || n < 1) return 2;
    unionfind::UnionFind forest(n, false, unionfind::discardedOutput());
    for (int x = 0; x < n; ++x) std::cin >> forest.parents[x];
    forest.recount();
    std::string operation;
    while (std::cin >> operation) {
        int a = 0;
        std::string find;
        if (operation == "find") {
            std::cin >> a >> find;
            std::cout << forest.find(a, findPolicyNamed(find)) << '\n';
        } else {
            int b = 0;
            std::string link;
            std::cin >> a >> b >> link >> find;
            std::cout << forest.unify(a, b, linkPolicyNamed(link), findPolicyNamed(find)) << '\n';
        }
    }
    std::cout << "parents";
    for (int x = 0; x < n; ++x) std::cout << ' ' << forest.parents[x];
    std::cout << "\nsizes";
    for (int x = 0; x < n; ++x) {
        std::cout << ' ' << (forest.parents[x] == x ? forest.getGroupSize(x) : 0);
    }
    std::cout << "\ngroups " << forest.groupCount << "\nfollowed " << forest.linksFollowed()
              << "\nchanged " << forest.linksChanged() << '\n';
    return 0;
}
