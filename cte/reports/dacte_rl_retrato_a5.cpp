// cte/reports/dacte_rl_retrato_a5.cpp
#include "cte/reports/dacte_rl_retrato_a5.h"

#include <string>

#include "cte/model/cte_classes.h"
#include "cte/reports/dacte_documentos.h"
#include "dfe/dfe_util.h"
#include "foundation/documents/mascaras.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

TfrmDACTeRLRetratoA5::TfrmDACTeRLRetratoA5() {
  RLCTe.Title = "DACTe Retrato A5";
  // A5 laid on its long side: 210 mm across, 148 mm down.
  RLCTe.PageSetup.PaperSize = report::PaperSize::A5;
  RLCTe.PageSetup.Orientation = report::Orientation::Landscape;
  RLCTe.PageSetup.PaperWidth = 210;
  RLCTe.PageSetup.PaperHeight = 148;
}

void TfrmDACTeRLRetratoA5::CarregarDocumentosOriginarios() {
  CriarDataSetDocumentos();
  const TCTe& c = *fpCTe;
  const TInfDoc& doc = c.infCTeNorm.infDoc;
  ListaDeDocumentos lista(cdsDocumentos);
  const std::string remetente = foundation::MascararCNPJouCPF(c.rem.CNPJCPF);
  for (int i = 0; i < doc.infNF.Count(); ++i)
    lista.Adicionar("NF", remetente, doc.infNF[i]->serie + "-" + doc.infNF[i]->nDoc);
  for (int i = 0; i < doc.infNFe.Count(); ++i) {
    const std::string& chave = doc.infNFe[i]->chave;
    lista.Adicionar("NF-E " + NumeroDaChave(chave), dfe::FormatarChaveEmBlocos(chave), "");
  }
  for (int i = 0; i < doc.infOutros.Count(); ++i) {
    const TInfOutrosCollectionItem& o = *doc.infOutros[i];
    switch (o.tpDoc) {
      case TqzteTipoDocumento::tdDeclaracao:
        lista.Adicionar("DECLAR", remetente, "Declaração Doc.: " + o.nDoc);
        break;
      case TqzteTipoDocumento::tdDutoviario: lista.Adicionar("DUTO", remetente, "Dutoviário Doc.: " + o.nDoc); break;
      case TqzteTipoDocumento::tdOutros:
        lista.Adicionar("Outros", remetente, rtl::Utf8Copy(rtl::Trim(o.descOutros), 1, 20) + " Doc.: " + o.nDoc);
        break;
      // Any other kind keeps its place in the row with its cells empty.
      default: lista.Adicionar("", "", ""); break;
    }
  }
  AdicionarDocumentosAnteriores(lista, c);
}

}  // namespace orvo::cte
