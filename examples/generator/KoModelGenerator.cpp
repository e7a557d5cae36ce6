// Writes the geometry files of the bundled example models from OpenCascade's
// primitives and booleans: run it with the models folder (examples/models).
// The bracket goes into its geometry/ folder, where lbracket.kmodel names it;
// the flange is a bare STEP model of its own. The files come out the same on
// every run.

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// Fuses or cuts and merges the faces the boolean split on a common plane.
TopoDS_Shape unified(const TopoDS_Shape& shape) {
    ShapeUpgrade_UnifySameDomain unify(shape, true, true, true);
    unify.Build();
    return unify.Shape();
}

TopoDS_Shape box(double x, double y, double z, double dx, double dy, double dz) {
    return BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape();
}

TopoDS_Shape cylinder(const gp_Pnt& base, const gp_Dir& axis, double radius, double length) {
    return BRepPrimAPI_MakeCylinder(gp_Ax2(base, axis), radius, length).Shape();
}

// The straight edges of a shape that satisfy 'wanted' at their midpoint.
void filletEdges(BRepFilletAPI_MakeFillet& fillet, const TopoDS_Shape& shape, double radius,
                 const std::function<bool(const gp_Pnt&, const gp_Dir&)>& wanted) {
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
        const BRepAdaptor_Curve curve(TopoDS::Edge(e.Current()));
        if (curve.GetType() != GeomAbs_Line)
            continue;
        const gp_Pnt middle = curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
        if (wanted(middle, curve.Line().Direction()))
            fillet.Add(radius, TopoDS::Edge(e.Current()));
    }
}

bool near(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

// The L-bracket: a base 60 x 40 x 8 and an upright 8 x 40 x 50, a fillet of
// radius 5 in the inner corner, a hole of radius 6 at (35, 20) through the
// base and one of radius 5 at (y 20, z 32) through the upright.
TopoDS_Shape bracket() {
    const TopoDS_Shape l =
        unified(BRepAlgoAPI_Fuse(box(0, 0, 0, 60, 40, 8), box(0, 0, 0, 8, 40, 50)));
    BRepFilletAPI_MakeFillet corner(l);
    filletEdges(corner, l, 5.0, [](const gp_Pnt& p, const gp_Dir& d) {
        return near(p.X(), 8) && near(p.Z(), 8) && d.IsParallel(gp::DY(), 1e-9);
    });
    TopoDS_Shape shape = corner.Shape();
    shape = BRepAlgoAPI_Cut(shape, cylinder({35, 20, -1}, gp::DZ(), 6.0, 10.0));
    shape = BRepAlgoAPI_Cut(shape, cylinder({-1, 20, 32}, gp::DX(), 5.0, 10.0));
    return unified(shape);
}

// A flange: a disc of radius 40 and thickness 10 with a bore of radius 12, a
// hub of radius 20 standing 15 above it, four bolt holes of radius 4 on a
// circle of radius 30, and the hub's foot filleted.
TopoDS_Shape flange() {
    TopoDS_Shape shape = BRepAlgoAPI_Fuse(cylinder({0, 0, 0}, gp::DZ(), 40.0, 10.0),
                                          cylinder({0, 0, 0}, gp::DZ(), 20.0, 25.0));
    shape = unified(shape);
    BRepFilletAPI_MakeFillet foot(shape);
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
        const BRepAdaptor_Curve curve(TopoDS::Edge(e.Current()));
        if (curve.GetType() == GeomAbs_Circle && near(curve.Circle().Radius(), 20.0) &&
            near(curve.Circle().Location().Z(), 10.0))
            foot.Add(3.0, TopoDS::Edge(e.Current()));
    }
    shape = foot.Shape();
    shape = BRepAlgoAPI_Cut(shape, cylinder({0, 0, -1}, gp::DZ(), 12.0, 30.0));
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2.0 + M_PI / 4.0;
        shape = BRepAlgoAPI_Cut(
            shape, cylinder({30 * std::cos(a), 30 * std::sin(a), -1}, gp::DZ(), 4.0, 12.0));
    }
    return unified(shape);
}

bool writeStep(const TopoDS_Shape& shape, const std::filesystem::path& path) {
    const std::string file = path.filename().string(), name = path.stem().string();
    STEPControl_Writer writer;
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    Interface_Static::SetCVal("write.step.product.name", name.c_str());
    if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone)
        return false;
    // A fixed header, so that the same model always gives the same bytes.
    APIHeaderSection_MakeHeader header(writer.Model());
    header.SetName(new TCollection_HAsciiString(file.c_str()));
    header.SetTimeStamp(new TCollection_HAsciiString("2024-01-01T00:00:00"));
    header.SetAuthorValue(1, new TCollection_HAsciiString("example generator"));
    header.SetOrganizationValue(1, new TCollection_HAsciiString(""));
    header.SetPreprocessorVersion(new TCollection_HAsciiString("KoModelGenerator"));
    header.SetOriginatingSystem(new TCollection_HAsciiString("KoModelGenerator"));
    header.SetAuthorisation(new TCollection_HAsciiString(""));
    return writer.Write(path.c_str()) == IFSelect_RetDone;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    const std::filesystem::path folder = argv[1];
    const struct {
        const char* file;
        TopoDS_Shape (*make)();
    } models[] = {{"geometry/lbracket.step", bracket}, {"flange.step", flange}};
    std::filesystem::create_directories(folder / "geometry");
    for (const auto& model : models) {
        const std::filesystem::path path = folder / model.file;
        if (!writeStep(model.make(), path)) {
            std::fprintf(stderr, "cannot write %s\n", model.file);
            return 1;
        }
    }
    return 0;
}
