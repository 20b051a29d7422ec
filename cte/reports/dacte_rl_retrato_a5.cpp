// cte/reports/dacte_rl_retrato_a5.cpp
#include "cte/reports/dacte_rl_retrato_a5.h"

#include <string>

#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "cte/reports/dacte_rl_class.h"
#include "cte/reports/dacte_documentos.h"
#include "dfe/dfe_util.h"
#include "foundation/documents/mascaras.h"
#include "platform/rtl/date_time.h"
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

TfrmDACTeRLRetratoA5::TProtocolo TfrmDACTeRLRetratoA5::DadosDoProtocolo() const {
  const TCTe& c = *fpCTe;
  TProtocolo r;
  const int cStat = c.procCTe.cStat;
  auto autorizacao = [&]() {
    if (cStat == 100) r.Descricao = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
    if (cStat == 101) r.Descricao = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
    if (cStat == 110) r.Descricao = "PROTOCOLO DE DENEGAÇÃO DE USO";
    r.Protocolo =
        c.procCTe.nProt + "   " + (c.procCTe.dhRecbto == 0 ? std::string() : rtl::DateTimeToStr(c.procCTe.dhRecbto));
  };
  switch (c.ide.tpEmis) {
    case TOrvoTipoEmissao::teNormal:
    case TOrvoTipoEmissao::teSCAN: autorizacao(); break;
    case TOrvoTipoEmissao::teContingencia:
    case TOrvoTipoEmissao::teFSDA:
      if (cStat == 100 || cStat == 101 || cStat == 110) {
        autorizacao();
      } else {
        // The contingency data key is made from the CT-e alone.
        TOrvoCTe* componente = fpDACTe ? fpDACTe->OrvoCTE() : nullptr;
        r.Descricao = "DADOS DO CT-E";
        r.Protocolo = dfe::FormatarChaveEmBlocos(componente ? componente->GerarChaveContingencia(c)
                                                            : TOrvoCTe().GerarChaveContingencia(c));
      }
      break;
    case TOrvoTipoEmissao::teDPEC: r.Descricao = "NÚMERO DE REGISTRO DPEC"; break;
    default: break;
  }
  return r;
}

}  // namespace orvo::cte
