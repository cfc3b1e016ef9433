/*
 * Checks mesh geometry, the loading of mesh and material files, and which mesh and material
 * objects are shared between renderers and which are copied. The geometry tests work on cubes made
 * in memory. The resource tests write small JSON files into a temporary directory, which the
 * world's resources use as their root, and load them by name without the extension. Ownership is
 * tested by pointer equality and by writing through one handle and reading through another.
 */
#include <fstream>

#include "engine/fx/Material.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "support/Harness.h"

using namespace engine;

namespace {

TEST(MeshTest, SignedVolumeOfClosedMeshes) {
    struct Case {
        float size;
        bool flipped;
        bool split;
        float volume;
    };
    // A cube's volume is its size cubed, so size 2 gives 8. Reversed winding turns the faces
    // inward and makes the same volume negative.
    const Case cases[] = {
        {1.0f, false, false, 1.0f},
        {2.0f, false, false, 8.0f},
        {1.0f, true, false, -1.0f},
        {1.0f, false, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "size " << c.size << (c.flipped ? " flipped" : "") << (c.split ? " split" : ""));
        auto mesh = Mesh::MakeCube(c.size);
        std::vector<std::uint32_t> tris = mesh->triangles();
        // Swapping the last two corners of a triangle reverses its winding without moving a
        // vertex.
        if (c.flipped)
            for (std::size_t i = 0; i < tris.size(); i += 3)
                std::swap(tris[i + 1], tris[i + 2]);
        if (c.split) {
            // Half the faces in a second sub-mesh: the volume counts every sub-mesh.
            std::vector<std::uint32_t> a(tris.begin(), tris.begin() + 18), b(tris.begin() + 18, tris.end());
            // A cube has 12 triangles, or 36 indices, so each half holds 18. Sub-mesh 0 is
            // overwritten with the first half before the second is added; otherwise half the faces
            // would count twice.
            ASSERT_TRUE(mesh->SetTriangles(a, 0));
            ASSERT_TRUE(mesh->SetTriangles(b, 1));
            EXPECT_EQ(mesh->subMeshCount(), 2);
        } else {
            ASSERT_TRUE(mesh->SetTriangles(tris));
        }
        EXPECT_NEAR(mesh->SignedVolume(), c.volume, 1e-5f);
    }
    // Moving a closed mesh away from the origin keeps its volume.
    auto cube = Mesh::MakeCube(1.0f);
    auto verts = cube->vertices();
    for (auto& v : verts)
        v += glm::vec3(5, -3, 2);
    cube->SetVertices(verts);
    // The tolerance is wider than for the centred cubes because larger coordinates bring larger
    // rounding errors.
    EXPECT_NEAR(cube->SignedVolume(), 1.0f, 1e-4f);
    EXPECT_NEAR(cube->SurfaceArea(), 6.0f, 1e-4f);
}

TEST(MeshTest, BadTrianglesAreRefusedAndLeaveTheMeshAsItWas) {
    testing_support::LogCapture log;
    auto mesh = Mesh::MakeCube(1.0f);
    const auto before = mesh->triangles();
    // The three bad inputs are an incomplete triangle, an index one past the last of the cube's
    // vertices (0 to 23), and a negative sub-mesh number. Each must be refused before anything is
    // stored, as the comparison with before shows.
    EXPECT_FALSE(mesh->SetTriangles({0, 1}, 0));
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 24}, 0));
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 2}, -1));
    EXPECT_EQ(mesh->triangles(), before);
    EXPECT_TRUE(log.Contains("past the 24 vertices"));
    // Reading a sub-mesh that doesn't exist gives an empty list, not an error.
    EXPECT_TRUE(mesh->GetTriangles(7).empty());
}

TEST(MeshTest, ClonesAreIndependentAndPathless) {
    auto mesh = Mesh::MakeCube(1.0f);
    auto copy = mesh->Clone();
    // The vertices are edited in a local copy and take effect through SetVertices. If the clone
    // shared storage with its source, the source's first vertex would change too.
    auto verts = copy->vertices();
    verts[0] = {9, 9, 9};
    copy->SetVertices(verts);
    EXPECT_NE(mesh->vertices()[0], copy->vertices()[0]);
    EXPECT_TRUE(copy->path().empty());
    EXPECT_EQ(copy->triangles(), mesh->triangles());
}

class MeshResourceTest : public testing_support::WorldTest {
protected:
    // The root has to be set before the first Load, since the tests name resources relative to it.
    void SetUp() override { world.resources().SetRoot(dir.path()); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a Load that follows.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir.path() / name) << text; }
    testing_support::TempDir dir;
};

TEST_F(MeshResourceTest, MeshAndMaterialFilesLoadAndBadOnesSayWhy) {
    // The empty second list still counts as a sub-mesh. The file gives no normals, yet the loaded
    // mesh has one per vertex.
    Write("tri.mesh", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "subMeshes": [[0,1,2], []]})");
    Write("bad.mesh", R"({"vertices": [[0,0,0]], "triangles": [0,0,3]})");
    Write(
        "skin.mat",
        R"({"shader": "Unlit", "color": [1,0,0], "texture": "UI/Texture/skin", "floats": {"_Opacity": 0.5}})");
    auto tri = world.resources().Load<Mesh>("tri");
    ASSERT_TRUE(tri);
    EXPECT_EQ(tri->path(), "tri");
    EXPECT_EQ(tri->subMeshCount(), 2);
    EXPECT_EQ(tri->normals().size(), 3u);
    // The capture starts after the good load, so the message found below comes from the bad file,
    // whose index 3 has just one vertex to choose from.
    testing_support::LogCapture log;
    EXPECT_FALSE(world.resources().Load<Mesh>("bad"));
    EXPECT_TRUE(log.Contains("names vertex 3 of 1"));

    auto mat = world.resources().Load<Material>("skin");
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->shader(), "Unlit");
    // The file gives three colour components; the missing alpha becomes 1.
    EXPECT_EQ(mat->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(mat->mainTexture(), "UI/Texture/skin");
    EXPECT_FLOAT_EQ(mat->GetFloat("_Opacity"), 0.5f);
}

TEST_F(MeshResourceTest, RendererMaterialCopiesAreItsOwnAndSharedOnesAreShared) {
    Write("skin.mat", R"({"color": [1,1,1,1]})");
    auto shared = world.resources().Load<Material>("skin");
    auto* a = Make("a")->AddComponent<MeshRenderer>();
    auto* b = Make("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterials({shared, shared});
    b->SetSharedMaterial(shared);
    // Asking for materials() swaps a's slots to copies of its own, so the value is then seen
    // through a's sharedMaterials() as well, but not in the material that b still holds.
    a->materials()[1]->SetFloat("_Opacity", 3.0f);
    EXPECT_FLOAT_EQ(a->sharedMaterials()[1]->GetFloat("_Opacity"), 3.0f);
    EXPECT_FALSE(shared->HasProperty("_Opacity")) << "the shared material is untouched";
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->material(), a->material()) << "the own copy is made once";
    // Writing through sharedMaterial() makes no copy, so the change reaches everyone who holds
    // this material.
    b->sharedMaterial()->SetColor({0, 1, 0, 1});
    EXPECT_EQ(shared->color(), glm::vec4(0, 1, 0, 1));
}

TEST_F(MeshResourceTest, LiveCopiesKeepRunTimeMeshesAndMaterials) {
    GameObject* shard = Make("shard");
    auto* filter = shard->AddComponent<MeshFilter>();
    auto* skin = shard->AddComponent<SkinnedMeshRenderer>();
    // This mesh and the material below are made in memory, with no file to load them from again.
    // Instantiating must therefore hand on the same objects, which the pointer comparisons check.
    auto baked = Mesh::MakeCube(2.0f);
    filter->SetSharedMesh(baked);
    skin->SetSharedMesh(baked);
    auto own = std::make_shared<Material>("Burnt");
    skin->SetSharedMaterial(own);

    GameObject* copy = world.Instantiate(*shard);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), baked);
    EXPECT_EQ(copy->GetComponent<SkinnedMeshRenderer>()->sharedMesh(), baked);
    EXPECT_EQ(copy->GetComponent<SkinnedMeshRenderer>()->sharedMaterial(), own);

    // A baked copy of the skin is a mesh of its own with the same volume.
    auto bakedAgain = skin->BakeMesh();
    EXPECT_NE(bakedAgain, baked);
    EXPECT_NEAR(bakedAgain->SignedVolume(), 8.0f, 1e-4f);
    // Called after the copy has been checked, because mesh() gives the filter a mesh of its own.
    // Repeated calls return that same mesh and don't clone again.
    EXPECT_NE(filter->mesh(), baked) << "mesh() is the object's own copy";
    EXPECT_EQ(filter->mesh(), filter->mesh());
}

}  // namespace
