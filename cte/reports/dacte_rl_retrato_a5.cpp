// cte/reports/dacte_rl_retrato_a5.cpp
#include "cte/reports/dacte_rl_retrato_a5.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "cte/reports/dacte_rl_class.h"
#include "cte/reports/dacte_documentos.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_math.h"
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

namespace {

bool Resolvido(int cStat) { return cStat == 100 || cStat == 101 || cStat == 110; }

// "xCampo: xTexto" of each item, one a line.
std::string LinhasDeCampos(const TObsContCollection& itens) {
  std::string r;
  for (int i = 0; i < itens.Count(); ++i)
    r += (i > 0 ? "\r\n" : "") + QuebrasBR(itens[i]->xCampo) + ": " + QuebrasBR(itens[i]->xTexto);
  return r;
}

}  // namespace

std::string TfrmDACTeRLRetratoA5::TextoObservacoes() const {
  const TCTe& c = *fpCTe;
  std::string texto = QuebrasBR(c.compl_.xObs);
  auto adicionar = [&texto](const std::string& linha) {
    if (!linha.empty()) texto += (texto.empty() ? "" : "\r\n") + linha;
  };
  adicionar(LinhasDeCampos(c.compl_.ObsCont));
  const TOrvoTipoEmissao tpEmis = c.ide.tpEmis;
  if ((tpEmis == TOrvoTipoEmissao::teContingencia || tpEmis == TOrvoTipoEmissao::teFSDA) &&
      !Resolvido(c.procCTe.cStat))
    adicionar("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
  if (tpEmis == TOrvoTipoEmissao::teDPEC)
    adicionar("DACTE em Contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
  return ComQuebras(texto, fpDACTe->CaractereQuebraDeLinha());
}

std::string TfrmDACTeRLRetratoA5::TextoObservacoesFisco() const {
  return ComQuebras(LinhasDeCampos(fpCTe->compl_.ObsFisco), fpDACTe->CaractereQuebraDeLinha());
}

std::string TfrmDACTeRLRetratoA5::MensagemAviso() const {
  const TCTe& c = *fpCTe;
  const int cStat = c.procCTe.cStat;
  if (c.ide.tpAmb == TOrvoTipoAmbiente::taHomologacao) return "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  if (cStat < 1) return "CT-E NÃO ENVIADO PARA SEFAZ";
  if (cStat == 101) return "CT-e CANCELADO";
  if (cStat == 110) return "CT-e DENEGADO";
  if (cStat != 100) return c.procCTe.xMotivo;
  return "";
}

std::array<std::string, 5> TfrmDACTeRLRetratoA5::QuantidadesDaCarga() const {
  std::array<std::string, 5> colunas;
  auto adicionar = [&colunas](int coluna, const std::string& linha) {
    colunas[coluna] += (colunas[coluna].empty() ? "" : "\n") + linha;
  };
  const TInfCarga& carga = fpCTe->infCTeNorm.infCarga;
  for (int i = 0; i < carga.infQ.Count(); ++i) {
    const TInfQCollectionItem& q = *carga.infQ[i];
    double quantidade = q.qCarga.ToDouble();
    switch (q.cUnid) {
      case dfe::TUnidMed::uM3: adicionar(3, foundation::FormatarNumeroBrasil(quantidade, ",0.0000")); break;
      case dfe::TUnidMed::uKG:
      case dfe::TUnidMed::uTON: {
        if (q.cUnid == dfe::TUnidMed::uTON) quantidade *= 1000;
        const int coluna = ColunaDoPeso(q.tpMed);
        adicionar(coluna, foundation::FormatarNumeroBrasil(quantidade, ",0.0000"));
        break;
      }
      case dfe::TUnidMed::uUNIDADE:
      case dfe::TUnidMed::uLITROS:
      case dfe::TUnidMed::uMMBTU:
        adicionar(4, q.tpMed);
        adicionar(4, foundation::FormatarNumeroBrasil(quantidade, ",0.0000") + " " + dfe::UnidMedParaSigla(q.cUnid));
        break;
    }
  }
  return colunas;
}

TfrmDACTeRLRetratoA5::TImposto TfrmDACTeRLRetratoA5::DadosDoImposto() const {
  const TCTe& c = *fpCTe;
  const TICMS& icms = c.imp.ICMS;
  auto a = [](const Currency& v) { return foundation::FormatarNumeroBrasil(v.ToDouble(), "###,###,##0.00"); };
  auto b = [](const Currency& v) { return foundation::FormatarNumeroBrasil(v.ToDouble(), "#,##0.00"); };
  TImposto r;
  r.Situacao = dfe::CSTIcmsParaDescricao(icms.SituTrib);
  switch (icms.SituTrib) {
    case TCSTIcms::cst00: r = {r.Situacao, a(icms.ICMS00.vBC), b(icms.ICMS00.pICMS), b(icms.ICMS00.vICMS), "", ""}; break;
    case TCSTIcms::cst20:
      r = {r.Situacao, a(icms.ICMS20.vBC), b(icms.ICMS20.pICMS), b(icms.ICMS20.vICMS), b(icms.ICMS20.pRedBC), ""};
      break;
    case TCSTIcms::cst60: {
      const bool novo = c.infCTe.versao >= 3.00;
      r = {r.Situacao, a(icms.ICMS60.vBCSTRet), b(icms.ICMS60.pICMSSTRet), novo ? a(icms.ICMS60.vICMSSTRet) : "", "",
           novo ? "" : a(icms.ICMS60.vICMSSTRet)};
      break;
    }
    case TCSTIcms::cst90:
      r = {r.Situacao, a(icms.ICMS90.vBC), b(icms.ICMS90.pICMS), a(icms.ICMS90.vICMS), b(icms.ICMS90.pRedBC), ""};
      break;
    case TCSTIcms::cstICMSOutraUF:
      r = {r.Situacao, a(icms.ICMSOutraUF.vBCOutraUF), b(icms.ICMSOutraUF.pICMSOutraUF),
           a(icms.ICMSOutraUF.vICMSOutraUF), b(icms.ICMSOutraUF.pRedBCOutraUF), ""};
      break;
    default: break;  // cst40, cst41, cst45, cst51 and cstICMSSN print no values
  }
  return r;
}

TfrmDACTeRLRetratoA5::TValores TfrmDACTeRLRetratoA5::ValoresDaPrestacao() const {
  const TVPrest& prestacao = fpCTe->vPrest;
  TValores r;
  for (int i = 0; i < prestacao.Comp.Count() && i < 12; ++i) {
    const int coluna = i % 3;
    const std::string quebra = i < 3 ? "" : "\n";
    r.Nomes[coluna] += quebra + prestacao.Comp[i]->xNome;
    r.Valores[coluna] += quebra + foundation::FormatarNumeroBrasil(prestacao.Comp[i]->vComp.ToDouble(), "#,###,###,##0.00");
  }
  r.Total = foundation::FormatarNumeroBrasil(prestacao.vTPrest.ToDouble(), "#,###,###,###,##0.00");
  r.Receber = foundation::FormatarNumeroBrasil(prestacao.vRec.ToDouble(), "#,###,###,###,##0.00");
  return r;
}

std::string TfrmDACTeRLRetratoA5::ValorDaMercadoria() const {
  return foundation::FormatarNumeroBrasil(fpCTe->infCTeNorm.infCarga.vCarga.ToDouble(), "#,##0.00");
}

std::string TfrmDACTeRLRetratoA5::TituloDoRelatorio() const {
  return "CT-e: " + foundation::FormatarNumeroBrasil(fpCTe->ide.nCT, "000,000,000");
}

std::string TfrmDACTeRLRetratoA5::TextoDaFolha(int pagina, int paginas) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%02d/%02d", pagina, paginas);
  return texto;
}

std::string TfrmDACTeRLRetratoA5::DadosDoEmitente() const {
  std::vector<std::string> linhas = LinhasDoEmitente(*fpCTe);
  if (!rtl::Trim(fpDACTe->Site).empty()) linhas.push_back(fpDACTe->Site);
  std::string r;
  for (const std::string& linha : linhas) r += (r.empty() ? "" : "\n") + linha;
  return r;
}

}  // namespace orvo::cte
