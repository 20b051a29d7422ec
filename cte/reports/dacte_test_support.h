// cte/reports/dacte_test_support.h — what the DACTE tests share: CT-e of each kind made from the
// writer tests' documents, the printer linked to a CT-e component, and a DACTE read back as
// poppler and zbar read it (page texts, word boxes, decoded barcodes of pages at 300 dpi).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cte/conhecimentos.h"
#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "cte/reports/dacte_rl_class.h"
#include "cte/reports/dacte_rl_retrato.h"
#include "cte/xml/cte_xml_test_documentos.h"
#include "platform/report/document.h"
#include "platform/report/report_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::cte::testes {

// The writer tests' document of that name, on top of the road CT-e 4.00.
inline void AplicarDocumento(TCTe& d, const std::string& nome) {
  for (const DocumentoDoEscritor& doc : DocumentosDoEscritor())
    if (nome == doc.nome) {
      doc.preencher(d);
      return;
    }
  ADD_FAILURE() << "no writer document named " << nome;
}

// The access key of the road CT-e with that number.
inline std::string ChaveDoNumero(int nCT) { return ChaveCTe(nCT); }

// The road CT-e 4.00 in production, number `nCT`, with its access key.
inline void CTeRodoviario(TCTe& d, int nCT = 781) {
  PreencherCTe(d);
  d.ide.nCT = nCT;
  d.infCTe.Id = "CTe" + ChaveDoNumero(nCT);
}

// The same, authorised (status 100, protocol and receipt time, QR code).
inline void CTeAutorizado(TCTe& d, int nCT = 781) {
  CTeRodoviario(d, nCT);
  AplicarDocumento(d, "autorizado e assinado");
  d.procCTe.tpAmb = TOrvoTipoAmbiente::taProducao;
  d.procCTe.chCTe = ChaveDoNumero(nCT);
  d.infCTeSupl.qrCodCTe = "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=" + ChaveDoNumero(nCT) + "&tpAmb=1";
}

// A CT-e component with its DACTE printer linked, printing to files in a folder of its own and
// to the current printer (no preview).
struct ComponenteComDACTE {
  TOrvoCTe cte;
  TOrvoCTeDACTeRL dacte;
  orvo::testing::TempDir pasta;

  ComponenteComDACTE() {
    dacte.SetOrvoCTE(&cte);
    dacte.MostraPreview = false;
    dacte.PastaPrograma = pasta.path().string();
    dacte.SetPathPDF(pasta.path().string() + "/pdf");
  }
  ~ComponenteComDACTE() { dacte.SetOrvoCTE(nullptr); }
  TCTe& Novo() { return cte.Conhecimentos().Add()->CTe(); }
};

// A DACTE as a PDF file in `pasta`, with its page texts and codes.
struct DACTeLido {
  std::filesystem::path pdf;

  int Paginas() const {
    return std::stoi(report::testing::InfoField(report::testing::PdfInfo(pdf), "Pages"));
  }
  std::string Texto(int pagina = 1) const { return report::testing::PageText(pdf, pagina); }
  std::string Caixas(int pagina = 1) const {
    const std::string p = std::to_string(pagina);
    return report::testing::RunCommand("pdftotext -f " + p + " -l " + p + " -bbox-layout '" + pdf.string() + "' -")
        .output;
  }
  // The box of the first word `palavra` on the page, in points; false when the page lacks it.
  bool Caixa(const std::string& palavra, double caixa[4], int pagina = 1) const {
    return report::testing::WordBox(Caixas(pagina), palavra, caixa);
  }
  // The codes zbarimg reads on the page rendered at 300 dpi, one "SYMBOLOGY:content" a line,
  // sorted.
  // zbar reports a code once per picture: `ate` (points from the top, 0 for the whole page)
  // keeps the page's upper strip alone, so that the same code elsewhere is not merged with it.
  std::string Codigos(int pagina = 1, double ate = 0) const {
    const std::string p = std::to_string(pagina);
    const std::filesystem::path png = pdf.parent_path() / ("p" + p);
    const std::string faixa = ate > 0 ? " -x 0 -y 0 -W 2480 -H " + std::to_string(static_cast<int>(ate * 300 / 72)) : "";
    report::testing::RunCommand("pdftoppm -r 300 -png -singlefile -f " + p + " -l " + p + faixa + " '" +
                                pdf.string() + "' '" + png.string() + "'");
    std::string saida =
        report::testing::RunCommand("zbarimg --quiet '" + png.string() + ".png' 2>/dev/null | sort").output;
    return saida;
  }
};

// The PDF bytes of one CT-e as the printer writes them, stored in `pasta`.
inline DACTeLido LerDACTe(TOrvoCTeDACTeRL& dacte, const TCTe& d, const std::filesystem::path& pasta,
                          const std::string& nome = "dacte.pdf") {
  std::string pdf;
  dacte.ImprimirDACTePDF(pdf, &d);
  orvo::testing::WriteFileBytes(pasta / nome, pdf);
  return DACTeLido{pasta / nome};
}

// The form laid out for one CT-e, kept so that a test can see which bands printed.
struct FormularioPreparado {
  std::unique_ptr<TfrmDACTeRLRetrato> form;
  report::Document documento;
};
inline FormularioPreparado Preparar(TOrvoCTeDACTeRL& dacte, const TCTe& d) {
  FormularioPreparado r;
  r.form = std::make_unique<TfrmDACTeRLRetrato>(dacte.PosCanhoto);
  r.form->fpCTe = &d;
  r.form->fpDACTe = &dacte;
  r.documento = r.form->RLCTe.Prepare();
  return r;
}

}  // namespace orvo::cte::testes
