// cte/reports/dacte_rl_retrato_a5.cpp
#include "cte/reports/dacte_rl_retrato_a5.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "cte/reports/dacte_rl_class.h"
#include "cte/reports/dacte_documentos.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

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
  // Printed as cancelled, or a file that carries the registered cancellation of this CT-e: the
  // mark wins over every other notice.
  if ((fpDACTe && fpDACTe->Cancelada) || c.procCTe.CanceladoNoArquivo) return "CT-e CANCELADO";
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
  // Named by its key, as its PDF is.
  return foundation::FiltrarDigitos(fpCTe->infCTe.Id) + "-cte";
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

// ---- Design ----------------------------------------------------------------------------------------

// The bands are drawn smaller than on the A4 form so that page 1 of the sheet holds the stub,
// the header, the parties, cargo, values and observations, four rows of documents and the air
// or waterway data.
namespace a5 {

constexpr double kLargura = 741;
// Text sizes (points) of captions and values.
constexpr double kLegenda = 4.5;
constexpr double kValor = 6;
// Rows of a caption over its value.
constexpr double kAlturaLegenda = 7;
constexpr double kAlturaValor = 9;
// Design heights of the bands.
constexpr double kRecibo = 40;
constexpr double kReciboAereo = 50;
constexpr double kCabecalho = 96;
constexpr double kPartes = 64;
constexpr double kRedespacho = 47;
constexpr double kCarga = 60;
constexpr double kValores = 40;
constexpr double kObservacoes = 44;
constexpr double kTitulosItens = 11;
constexpr double kItem = 16;
constexpr double kModal = 56;
constexpr double kSistema = 12;
// Rows of documents on a page.
constexpr int kLinhasPorPagina = 4;

using report::Alignment;
using report::Band;
using report::Label;
using report::Memo;
using report::Shape;

Label& Legenda(Band& b, const std::string& nome, const std::string& texto, double esquerda, double topo,
               double largura, Alignment alinhamento = Alignment::Left) {
  return reports::Rotulo(b, nome, texto, esquerda, topo, largura, kAlturaLegenda, 0, kLegenda, false, alinhamento);
}
Label& Valor(Band& b, const std::string& nome, double esquerda, double topo, double largura,
             Alignment alinhamento = Alignment::Left, bool negrito = false) {
  return reports::Rotulo(b, nome, "", esquerda, topo, largura, kAlturaValor, 0, kValor, negrito, alinhamento);
}
// A caption at the top of a box and its value under it.
Label& Campo(Band& b, const std::string& nome, const std::string& legenda, double esquerda, double topo,
             double largura, Alignment alinhamento = Alignment::Left, bool negrito = false) {
  Legenda(b, nome + "_Titulo", legenda, esquerda + 3, topo + 0.5, largura - 6, alinhamento);
  return Valor(b, nome, esquerda + 3, topo + 6.5, largura - 6, alinhamento, negrito);
}
Shape& Vertical(Band& b, const std::string& nome, double esquerda, double topo, double altura) {
  return reports::Linha(b, nome, Shape::Kind::VerticalLine, esquerda, topo, altura);
}
// One field of a row: its value's name, its caption, its left edge and width.
struct DefCampo {
  const char* nome;
  const char* legenda;
  double esquerda, largura;
  Alignment alinhamento = Alignment::Left;
  bool negrito = false;
};
// A row of fields `altura` high, a divider "rliDivisoria_" + name at the left of each but a
// field at the band's left edge.
void Fila(Band& b, double topo, double altura, std::initializer_list<DefCampo> campos) {
  for (const DefCampo& c : campos) {
    Campo(b, c.nome, c.legenda, c.esquerda, topo, c.largura, c.alinhamento, c.negrito);
    if (c.esquerda > 0) Vertical(b, std::string("rliDivisoria_") + c.nome, c.esquerda, topo, altura);
  }
}
Shape& Horizontal(Band& b, const std::string& nome, double esquerda, double topo, double largura) {
  return reports::Linha(b, nome, Shape::Kind::HorizontalLine, esquerda, topo, largura);
}
// The title strip of a modal band over its grid of fields.
void TituloDoModal(Band& b, const std::string& nome, const std::string& titulo) {
  reports::Rotulo(b, nome, titulo, 0, 2, kLargura, 9, 0, 6, true, Alignment::Center);
}

std::string Numero(int nCT) { return foundation::FormatarNumeroBrasil(nCT, "000,000,000"); }
std::string Serie(int serie) { return foundation::FormatarNumeroBrasil(serie, "000"); }

}  // namespace a5

TfrmDACTeRLRetratoA5::TfrmDACTeRLRetratoA5() : FBandas(RLCTe) {
  RLCTe.Title = "DACTe Retrato A5";
  // A5 laid on its long side: 210 mm across, 148 mm down.
  RLCTe.PageSetup.PaperSize = report::PaperSize::A5;
  RLCTe.PageSetup.Orientation = report::Orientation::Landscape;
  RLCTe.PageSetup.PaperWidth = 210;
  RLCTe.PageSetup.PaperHeight = 148;

  using report::BandType;
  auto banda = [this](BandType tipo, const char* nome, double altura) { return &FBandas.Nova(tipo, nome, altura); };
  rlb_01_Recibo = banda(BandType::Header, "rlb_01_Recibo", a5::kRecibo);
  rlb_01_Recibo_Aereo = banda(BandType::Header, "rlb_01_Recibo_Aereo", a5::kReciboAereo);
  rlb_02_Cabecalho = banda(BandType::Header, "rlb_02_Cabecalho", a5::kCabecalho);
  rlb_03_DadosDACTe = banda(BandType::Header, "rlb_03_DadosDACTe", a5::kPartes);
  rlb_03_DadosRedespachoExpedidor = banda(BandType::Header, "rlb_03_DadosRedespachoExpedidor", a5::kRedespacho);
  rlb_04_DadosNotaFiscal = banda(BandType::Header, "rlb_04_DadosNotaFiscal", a5::kCarga);
  rlb_05_Complemento = banda(BandType::Header, "rlb_05_Complemento", 0);
  rlb_06_ValorPrestacao = banda(BandType::Header, "rlb_06_ValorPrestacao", a5::kValores);
  rlb_09_Obs = banda(BandType::Header, "rlb_09_Obs", a5::kObservacoes);
  rlb_07_HeaderItens = banda(BandType::ColumnHeader, "rlb_07_HeaderItens", a5::kTitulosItens);
  rlb_08_Itens = banda(BandType::Detail, "rlb_08_Itens", a5::kItem);
  rlb_11_ModRodLot104 = banda(BandType::ColumnFooter, "rlb_11_ModRodLot104", 0);
  rlb_12_ModAereo = banda(BandType::ColumnFooter, "rlb_12_ModAereo", 0);
  rlb_13_ModAquaviario = banda(BandType::ColumnFooter, "rlb_13_ModAquaviario", 0);
  rlb_14_ModFerroviario = banda(BandType::ColumnFooter, "rlb_14_ModFerroviario", 0);
  rlb_15_ModDutoviario = banda(BandType::ColumnFooter, "rlb_15_ModDutoviario", 0);
  rlb_18_Recibo = banda(BandType::Summary, "rlb_18_Recibo", a5::kRecibo);
  rlb_17_Sistema = banda(BandType::Summary, "rlb_17_Sistema", a5::kSistema);
  // The keys of complemented CT-e and the road vehicles are not printed on this sheet.
  rlb_05_Complemento->Visible = false;
  rlb_11_ModRodLot104->Visible = false;

  CriarCanhoto(*rlb_01_Recibo, "");
  CriarCanhotoAereo();
  CriarCabecalho();
  CriarPartes();
  CriarCarga();
  CriarValores();
  CriarObservacoes();
  CriarDocumentos();
  CriarModais();
  CriarCanhoto(*rlb_18_Recibo, "Rodape");
  CriarRodape();

  RLCTe.BeforePrint = [this](report::Report&, bool&) { RLCTeBeforePrint(); };
  // One record per row of documents.
  RLCTe.OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction&) {
    Eof = static_cast<size_t>(RecNo) > cdsDocumentos.size();
    FLinhaAtual = static_cast<size_t>(RecNo - 1);
  };
  using Handler = void (TfrmDACTeRLRetratoA5::*)(report::Band&, bool&);
  const std::pair<report::Band*, Handler> handlers[] = {
      {rlb_01_Recibo, &TfrmDACTeRLRetratoA5::rlb_01_ReciboBeforePrint},
      {rlb_01_Recibo_Aereo, &TfrmDACTeRLRetratoA5::rlb_01_Recibo_AereoBeforePrint},
      {rlb_02_Cabecalho, &TfrmDACTeRLRetratoA5::rlb_02_CabecalhoBeforePrint},
      {rlb_03_DadosDACTe, &TfrmDACTeRLRetratoA5::rlb_03_DadosDACTeBeforePrint},
      {rlb_03_DadosRedespachoExpedidor, &TfrmDACTeRLRetratoA5::rlb_03_DadosRedespachoExpedidorBeforePrint},
      {rlb_04_DadosNotaFiscal, &TfrmDACTeRLRetratoA5::rlb_04_DadosNotaFiscalBeforePrint},
      {rlb_06_ValorPrestacao, &TfrmDACTeRLRetratoA5::rlb_06_ValorPrestacaoBeforePrint},
      {rlb_09_Obs, &TfrmDACTeRLRetratoA5::rlb_09_ObsBeforePrint},
      {rlb_08_Itens, &TfrmDACTeRLRetratoA5::rlb_08_ItensBeforePrint},
      {rlb_12_ModAereo, &TfrmDACTeRLRetratoA5::rlb_12_ModAereoBeforePrint},
      {rlb_13_ModAquaviario, &TfrmDACTeRLRetratoA5::rlb_13_ModAquaviarioBeforePrint},
      {rlb_18_Recibo, &TfrmDACTeRLRetratoA5::rlb_18_ReciboBeforePrint},
      {rlb_17_Sistema, &TfrmDACTeRLRetratoA5::rlb_17_SistemaBeforePrint},
  };
  for (const auto& [b, handler] : handlers)
    b->BeforePrint = [this, handler](report::Band& sender, bool& imprimir) { (this->*handler)(sender, imprimir); };
  auto somentePrimeiraPagina = [this](report::Band&, bool& imprimir) { imprimir = RLCTe.PageNumber() == 1; };
  for (report::Band* b : {rlb_11_ModRodLot104, rlb_14_ModFerroviario, rlb_15_ModDutoviario})
    b->BeforePrint = somentePrimeiraPagina;
  rlb_08_Itens->AfterPrint = [this](report::Band& b) { rlb_08_ItensAfterPrint(b); };
}

void TfrmDACTeRLRetratoA5::Escalar(double fator) {
  FBandas.Escalar(fator);
  FEscala *= fator;
}

void TfrmDACTeRLRetratoA5::ContarPaginas() {
  fpTotalPages = 0;
  fpTotalPages = RLCTe.Prepare().PageCount();
}

// A receipt stub: the declaration and the receiver's fields on the left, arrival and departure
// in the middle, the CT-e's number and series on the right. `sufixo` tells the foot's from the
// top's controls.
void TfrmDACTeRLRetratoA5::CriarCanhoto(report::Band& b, const std::string& sufixo) {
  const std::string s = sufixo;
  reports::Moldura(b, "rliCanhoto" + s, 0, 0, a5::kLargura, a5::kRecibo - 2);
  a5::Vertical(b, "rliCanhoto1" + s, 430, 0, a5::kRecibo - 2);
  a5::Vertical(b, "rliCanhoto2" + s, 600, 0, a5::kRecibo - 2);
  a5::Horizontal(b, "rliCanhoto3" + s, 430, 19, 170);
  reports::Memorando(b, "rlmDeclaracao" + s, 3, 1, 424, 12, 0, 4.5).Lines = kDeclaracaoRecebimento;
  const struct {
    const char* nome;
    const char* texto;
    double topo, largura;
  } campos[] = {{"rllNomeCanhoto", "NOME", 14, 30}, {"rllRGCanhoto", "RG", 21.5, 30},
                {"rllAssinaturaCanhoto", "ASSINATURA / CARIMBO", 29, 70}};
  for (const auto& c : campos) {
    a5::Legenda(b, c.nome + s, c.texto, 3, c.topo, c.largura);
    a5::Horizontal(b, std::string(c.nome) + "Linha" + s, 3 + c.largura, c.topo + 6, 420 - c.largura);
  }
  a5::Legenda(b, "rllChegada" + s, "CHEGADA DATA/HORA", 433, 1, 164);
  reports::Rotulo(b, "rllChegadaBranco" + s, "__/__/__    __:__", 433, 8, 164, 10, 0, 6.5, false, report::Alignment::Center);
  a5::Legenda(b, "rllSaida" + s, "SAÍDA DATA/HORA", 433, 20, 164);
  reports::Rotulo(b, "rllSaidaBranco" + s, "__/__/__    __:__", 433, 27, 164, 10, 0, 6.5, false, report::Alignment::Center);
  reports::Rotulo(b, "rllCTeCanhoto" + s, "CT-E", 602, 1, 137, 12, 0, 8, true, report::Alignment::Center);
  reports::Rotulo(b, "rllNumCanhoto" + s, "", 602, 13, 137, 11, 0, 7, true, report::Alignment::Center);
  reports::Rotulo(b, "rllSerieCanhoto" + s, "", 602, 25, 137, 11, 0, 7, true, report::Alignment::Center);
}

// The air stub: the declaration and the air transport terms over the two signature blocks.
void TfrmDACTeRLRetratoA5::CriarCanhotoAereo() {
  report::Band& b = *rlb_01_Recibo_Aereo;
  reports::Moldura(b, "rliCanhotoAereo", 0, 0, a5::kLargura, a5::kReciboAereo - 2);
  reports::Memorando(b, "rlmDeclaracaoAereo", 3, 1, 735, 7, 0, 4.5).Lines = kDeclaracaoRecebimento;
  reports::Memorando(b, "rlmTextoAereo", 3, 7, 735, 19, 0, 4).Lines = kTextoCanhotoAereo;
  a5::Horizontal(b, "rliCanhotoAereoH", 0, 26, a5::kLargura);
  a5::Vertical(b, "rliCanhotoAereoV", 370, 26, a5::kReciboAereo - 28);
  const struct {
    const char* prefixo;
    const char* titulo;
    double esquerda;
  } blocos[] = {{"Exped", "EXPEDIDOR / REMETENTE", 3}, {"Dest", "DESTINATÁRIO / RECEBEDOR", 374}};
  for (const auto& bl : blocos) {
    const std::string p = std::string("rllAereo") + bl.prefixo;
    const double x = bl.esquerda;
    reports::Rotulo(b, p + "Titulo", bl.titulo, x, 27, 200, 7, 0, 4.5, true);
    a5::Legenda(b, p + "Nome", "NOME", x, 33, 25);
    a5::Horizontal(b, p + "LinhaNome", x + 25, 39, 335);
    a5::Legenda(b, p + "DataHora", "DATA / HORA", x, 40, 40);
    a5::Horizontal(b, p + "LinhaDataHora", x + 40, 46, 70);
    a5::Legenda(b, p + "RG", "RG", x + 115, 40, 12);
    a5::Horizontal(b, p + "LinhaRG", x + 127, 46, 80);
    a5::Legenda(b, p + "Assinatura", "ASSINATURA", x + 212, 40, 40);
    a5::Horizontal(b, p + "LinhaAssinatura", x + 252, 46, 108);
  }
}

// Header: the issuer on the left; the identification of the CT-e, the key's barcode and the key
// in the middle; modal and SUFRAMA registration on the right; type, service, taker and protocol
// along the foot.
void TfrmDACTeRLRetratoA5::CriarCabecalho() {
  report::Band& b = *rlb_02_Cabecalho;
  reports::Moldura(b, "rliCabecalho", 0, 0, a5::kLargura, a5::kCabecalho - 2);
  a5::Vertical(b, "rliCabecalhoEmitente", 313, 0, 78);
  report::Memo& nome = reports::Memorando(b, "rlmEmitente", 3, 2, 307, 11, 0, 8, true);
  nome.Alignment = report::Alignment::Center;
  nome.WordWrap = false;
  report::Image& logo = b.Add<report::Image>("rliLogo");
  logo.Left = 3, logo.Top = 14, logo.Width = 94, logo.Height = 62;
  logo.Center = true;
  logo.Stretch = true;
  reports::Memorando(b, "rlmDadosEmitente", 100, 14, 210, 63, 0, 5);

  reports::Rotulo(b, "rllDACTe", "DACTE", 314, 1, 302, 12, 0, 9, true, report::Alignment::Center);
  reports::Rotulo(b, "rllSubtitulo", "Documento Auxiliar do Conhecimento de Transporte Eletrônico", 314, 12, 302, 8, 0,
                  5, false, report::Alignment::Center);
  a5::Horizontal(b, "rliCabecalho1", 313, 21, 303);
  const auto centro = report::Alignment::Center;
  a5::Fila(b, 21, 21,
           {{"rllModelo", "MODELO", 313, 40, centro, true},
            {"rllSerie", "SÉRIE", 353, 40, centro, true},
            {"rllNumCte", "NÚMERO", 393, 70, centro, true},
            {"rllPageNumber", "FOLHA", 463, 45, centro, true},
            {"rllEmissao", "DATA E HORA DE EMISSÃO", 508, 108, centro, true}});
  a5::Horizontal(b, "rliCabecalho2", 313, 42, 428);
  reports::CodigoDeBarrasDaChave(b, "rliBarCode", 316, 45, 422, 17);
  a5::Legenda(b, "rllTituloChave", "Chave de acesso", 316, 62, 422);
  a5::Valor(b, "rllChave", 316, 68, 422, report::Alignment::Center, true);
  // The contingency key of the design: never printed here, the key is shown as text only.
  report::Barcode& contingencia = reports::CodigoDeBarrasDaChave(b, "RLBarcode1", 316, 45, 422, 17);
  contingencia.Visible = false;

  a5::Campo(b, "rllModal", "MODAL", 616, 0, 125, report::Alignment::Left, true);
  a5::Horizontal(b, "rliCabecalho3", 616, 21, 125);
  a5::Campo(b, "rllInscSuframa", "INSC. SUFRAMA DO DESTINATÁRIO", 616, 21, 125);

  a5::Horizontal(b, "rliCabecalho4", 0, 78, a5::kLargura);
  const auto esquerda = report::Alignment::Left;
  a5::Fila(b, 78, 16,
           {{"rllTipoCte", "TIPO DO CT-E", 0, 100, esquerda, true},
            {"rllTipoServico", "TIPO DO SERVIÇO", 100, 100, esquerda, true},
            {"rllTomaServico", "TOMADOR DO SERVIÇO", 200, 113, esquerda, true}});
  a5::Vertical(b, "rliCabecalho5", 313, 78, 16);
  a5::Legenda(b, "rllDescricao", "N° PROTOCOLO", 316, 78.5, 422, report::Alignment::Center);
  a5::Valor(b, "rllProtocolo", 316, 84.5, 422, report::Alignment::Center, true);
}

void TfrmDACTeRLRetratoA5::CriarBlocoParte(report::Band& b, const std::string& prefixo, const std::string& titulo,
                                           double esquerda, double topo) {
  const std::string p = "rll" + prefixo;
  const double x = esquerda;
  const double v = x + 55;  // where the values start, after the captions
  constexpr double kPasso = 7.3;
  auto linha = [&](int n) { return topo + 0.5 + n * kPasso; };
  auto valor = [&](const std::string& nome, double xValor, double largura, int n) {
    reports::Rotulo(b, p + nome, "", xValor, linha(n) - 0.5, largura, 8, 0, 5);
  };
  reports::Rotulo(b, p + "Titulo", titulo, x + 3, linha(0), 52, a5::kAlturaLegenda, 0, a5::kLegenda, true);
  report::Memo& nome = reports::Memorando(b, p + "Nome", v, linha(0) - 1, 310, 9, 0, a5::kValor, true);
  nome.WordWrap = false;
  a5::Legenda(b, p + "TituloEndereco", "ENDEREÇO", x + 3, linha(1), 52);
  valor("Endereco1", v, 310, 1);
  valor("Endereco2", v, 310, 2);
  a5::Legenda(b, p + "TituloMunicipio", "MUNICÍPIO", x + 3, linha(3), 52);
  valor("Municipio", v, 180, 3);
  a5::Legenda(b, p + "TituloCEP", "CEP", x + 240, linha(3), 20);
  valor("CEP", x + 262, 100, 3);
  a5::Legenda(b, p + "TituloCNPJCPF", "CNPJ/CPF", x + 3, linha(4), 52);
  valor("CNPJCPF", v, 110, 4);
  a5::Legenda(b, p + "TituloIE", "INSCRIÇÃO ESTADUAL", x + 170, linha(4), 70);
  valor("IE", x + 245, 120, 4);
  a5::Legenda(b, p + "TituloPais", "PAIS", x + 3, linha(5), 52);
  valor("Pais", v, 180, 5);
  a5::Legenda(b, p + "TituloFone", "FONE", x + 240, linha(5), 20);
  valor("Fone", x + 262, 100, 5);
}

// Parties: the operation and the route over sender and recipient, the watermark behind them;
// dispatcher and receiver in a band of their own.
void TfrmDACTeRLRetratoA5::CriarPartes() {
  report::Band& b = *rlb_03_DadosDACTe;
  report::Image& marca = b.Add<report::Image>("rliMarcadAgua");
  marca.Width = a5::kLargura, marca.Height = a5::kPartes - 2;
  marca.Center = marca.Scaled = true;
  marca.Visible = false;
  reports::Moldura(b, "rliPartes", 0, 0, a5::kLargura, a5::kPartes - 2);
  a5::Fila(b, 0, 16,
           {{"rllNatOperacao", "CFOP - NATUREZA DA OPERAÇÃO", 0, 247},
            {"rllOrigem", "ORIGEM DA PRESTAÇÃO", 247, 247},
            {"rllDestino", "DESTINO DA PRESTAÇÃO", 494, 247}});
  a5::Horizontal(b, "rliPartes3", 0, 16, a5::kLargura);
  a5::Vertical(b, "rliPartes4", 370, 16, a5::kPartes - 18);
  CriarBlocoParte(b, "Rem", "REMETENTE", 0, 16);
  CriarBlocoParte(b, "Dest", "DESTINATÁRIO", 370, 16);

  report::Band& r = *rlb_03_DadosRedespachoExpedidor;
  reports::Moldura(r, "rliRedespacho", 0, 0, a5::kLargura, a5::kRedespacho - 2);
  a5::Vertical(r, "rliRedespacho1", 370, 0, a5::kRedespacho - 2);
  CriarBlocoParte(r, "Exped", "EXPEDIDOR", 0, 0);
  CriarBlocoParte(r, "Receb", "RECEBEDOR", 370, 0);
}

// Cargo: product, other features and value; the quantities by column beside the insurance; the
// tax row.
void TfrmDACTeRLRetratoA5::CriarCarga() {
  report::Band& b = *rlb_04_DadosNotaFiscal;
  reports::Moldura(b, "rliCarga", 0, 0, a5::kLargura, a5::kCarga - 2);
  a5::Fila(b, 0, 17,
           {{"rllProdPredominante", "PRODUTO PREDOMINANTE", 0, 250},
            {"rllOutrasCaracteristicas", "OUTRAS CARACTERÍSTICAS DA CARGA", 250, 300},
            {"rllVlrTotalMerc", "VALOR TOTAL DA MERCADORIA", 550, 191, report::Alignment::Right, true}});
  a5::Horizontal(b, "rliCarga3", 0, 17, a5::kLargura);
  const struct {
    const char* titulo;
    const char* memo;
    double esquerda, largura;
    report::Alignment alinhamento;
  } colunas[] = {{"PESO BRUTO (Kg)", "rlmQtdUnidMedida1", 0, 72, report::Alignment::Right},
                 {"PESO BASE CÁLC. (Kg)", "rlmQtdUnidMedida2", 72, 72, report::Alignment::Right},
                 {"PESO AFERIDO (Kg)", "rlmQtdUnidMedida3", 144, 72, report::Alignment::Right},
                 {"CUBAGEM (M3)", "rlmQtdUnidMedida4", 216, 62, report::Alignment::Right},
                 {"QTDE. VOLUMES (Unid)", "rlmQtdUnidMedida5", 278, 80, report::Alignment::Right},
                 {"NOME DA SEGURADORA", "rlmNomeSeguradora", 358, 123, report::Alignment::Left},
                 {"RESPONSÁVEL", "rlmRespSeguroMerc", 481, 80, report::Alignment::Left},
                 {"NÚMERO DA APÓLICE", "rlmNroApolice", 561, 90, report::Alignment::Left},
                 {"NÚMERO DA AVERBAÇÃO", "rlmNroAverbacao", 651, 90, report::Alignment::Left}};
  for (const auto& c : colunas) {
    a5::Legenda(b, std::string("rllTitulo") + c.memo, c.titulo, c.esquerda + 2, 18, c.largura - 4, c.alinhamento)
        .Font.Size = 4;
    report::Memo& m = reports::Memorando(b, c.memo, c.esquerda + 2, 25, c.largura - 4, 15, 0, 5);
    m.Alignment = c.alinhamento;
    m.AutoSize = true;
    if (c.esquerda > 0) FDivisoriasDaCarga.push_back(&a5::Vertical(b, std::string("rli") + c.memo, c.esquerda, 17, 24));
  }
  const size_t antesDoImposto = b.Controls().size();
  a5::Horizontal(b, "rliCarga4", 0, 41, a5::kLargura);
  const auto direita = report::Alignment::Right;
  a5::Fila(b, 41, 17,
           {{"rllSitTrib", "SITUAÇÃO TRIBUTÁRIA", 0, 266},
            {"rllBaseCalc", "BASE DE CÁLCULO", 266, 100, direita},
            {"rllAliqICMS", "ALÍQ. ICMS", 366, 75, direita},
            {"rllVlrICMS", "VALOR ICMS", 441, 145, direita},
            {"rllRedBaseCalc", "% RED.BC.CALC.", 586, 64, direita},
            {"rllICMS_ST", "ICMS ST", 650, 91, direita}});
  // The tax row moves down under quantities of more lines than their row holds.
  for (size_t i = antesDoImposto; i < b.Controls().size(); ++i)
    FLinhaDoImposto.emplace_back(b.Controls()[i].get(), b.Controls()[i]->Top);
}

// Values: three pairs of name and value columns for the components; the service's total and the
// value to receive on the right.
void TfrmDACTeRLRetratoA5::CriarValores() {
  report::Band& b = *rlb_06_ValorPrestacao;
  reports::Moldura(b, "rliValores", 0, 0, a5::kLargura, a5::kValores - 2);
  for (int p = 0; p < 3; ++p) {
    const double esquerda = p * 185;
    const std::string n = std::to_string(p + 1);
    a5::Legenda(b, "rllTituloCompNome" + n, "NOME", esquerda + 3, 1, 110);
    a5::Legenda(b, "rllTituloCompValor" + n, "VALOR", esquerda + 115, 1, 66, report::Alignment::Right);
    reports::Memorando(b, "rlmCompNome" + n, esquerda + 3, 8, 110, 30, 0, 5);
    reports::Memorando(b, "rlmCompValor" + n, esquerda + 115, 8, 66, 30, 0, 5).Alignment = report::Alignment::Right;
    a5::Vertical(b, "rliComp" + n, esquerda + 185, 0, a5::kValores - 2);
  }
  a5::Campo(b, "rllVlrTotServico", "VALOR TOTAL DO SERVIÇO", 555, 0, 186, report::Alignment::Right, true);
  a5::Horizontal(b, "rliValores1", 555, 19, 186);
  a5::Campo(b, "rllVlrTotReceber", "VALOR A RECEBER", 555, 19, 186, report::Alignment::Right, true);
}

// Observations: the road data with the legislation sentence, the complementary information and
// what is reserved to the tax authority, and the large notice over them.
void TfrmDACTeRLRetratoA5::CriarObservacoes() {
  report::Band& b = *rlb_09_Obs;
  reports::Moldura(b, "rliObs", 0, 0, a5::kLargura, a5::kObservacoes - 2);
  a5::Fila(b, 0, 16,
           {{"rllRntrcEmpresa", "RNTRC DA EMPRESA", 0, 100},
            {"rllCIOT", "CIOT", 100, 110},
            {"rllLotacao", "LOTAÇÃO", 210, 50},
            {"rllDtPrevEntrega", "DATA PREVISTA DE ENTREGA", 260, 100}});
  a5::Vertical(b, "rliObs4", 360, 0, 16);
  reports::Rotulo(b, "rllLegislacao", "ESSE CT-e DE TRANSP. ATENDE LEGISLAÇÃO DE TRANSP. RODO.EM VIGOR", 363, 4, 375,
                  9, 0, 6, true, report::Alignment::Center);
  a5::Horizontal(b, "rliObs5", 0, 16, a5::kLargura);
  a5::Legenda(b, "rllTituloObs", "Observações - Informações Complementares", 3, 17, 490);
  reports::Memorando(b, "rlmObs", 3, 23, 490, 19, 0, 5).AutoSize = true;
  a5::Vertical(b, "rliObs6", 496, 16, a5::kObservacoes - 18);
  a5::Legenda(b, "rllTituloFisco", "RESERVADO AO FISCO", 499, 17, 239);
  reports::Memorando(b, "rlmObsFisco", 499, 23, 239, 19, 0, 5).AutoSize = true;
  report::Label& aviso = reports::Rotulo(b, "rllMsgTeste", "", 0, 14, a5::kLargura, 30, 0, 20, true, report::Alignment::Center);
  aviso.Font.Color = report::clGray;
  aviso.Visible = false;
}

// Documents of origin: the column titles on every page, then one band per row of two documents.
void TfrmDACTeRLRetratoA5::CriarDocumentos() {
  report::Band& h = *rlb_07_HeaderItens;
  reports::Moldura(h, "rliTitulosItens", 0, 0, a5::kLargura, a5::kTitulosItens);
  report::Band& d = *rlb_08_Itens;
  for (int lado = 1; lado <= 2; ++lado) {
    const double x = lado == 1 ? 0 : 370;
    const std::string n = std::to_string(lado);
    a5::Legenda(h, "rllTituloTpDoc" + n, "TP DOC.", x + 3, 2, 70);
    a5::Legenda(h, "rllTituloCNPJCPF" + n, "CNPJ/CPF EMITENTE", x + 78, 2, 120);
    a5::Legenda(h, "rllTituloSerie" + n, "SÉRIE/NRO. DOCUMENTO", x + 210, 2, 150);
    a5::Valor(d, "rllTIPO_" + n, x + 3, 3.5, 73, report::Alignment::Left, true);
    a5::Valor(d, "rllCNPJCPF_" + n, x + 78, 3.5, 128);
    a5::Valor(d, "rllDOCUMENTO_" + n, x + 210, 3.5, 157);
  }
  a5::Vertical(h, "rliTitulosItens1", 370, 0, a5::kTitulosItens);
  a5::Vertical(d, "rliItensEsquerda", 0, 0, a5::kItem);
  a5::Vertical(d, "rliItensMeio", 370, 0, a5::kItem);
  a5::Vertical(d, "rliItensDireita", a5::kLargura, 0, a5::kItem);
  a5::Horizontal(d, "rliItensBase", 0, a5::kItem, a5::kLargura);
}

// The air and waterway data (the road, rail and pipeline bands print nothing on this sheet).
void TfrmDACTeRLRetratoA5::CriarModais() {
  const reports::EstiloDaGrade estilo{4, 0, 5, 0, false};
  constexpr double kLinha = 14;
  report::Band& a = *rlb_12_ModAereo;
  a5::TituloDoModal(a, "rllTituloAereo", "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO");
  reports::GradeDeCampos(a, 12, a5::kLargura, kLinha,
                         {{{"CARACTERISTICAS ADICIONAIS DO SERVIÇO", "rllCaracAdServico", 0, 290},
                           {"CARACTERISTICAS ADICIONAIS DO TRANSPORTE", "rllCaracAdTransporte", 290, 290},
                           {"NÚMERO OPERACIONAL", "rllNumOperacional", 580, 161}},
                          {{"DADOS DA TARIFA", "rllDadosTarifa", 0, 70},
                           {"TRECHO", "rllTrecho", 70, 130},
                           {"CL", "rllClasse", 200, 50},
                           {"CÓDIGO", "rllCodigoTarifa", 250, 80},
                           {"VALOR", "rllValorTarifa", 330, 90, report::Alignment::Right},
                           {"CONTA CORRENTE", "rllContaCorrente", 420, 160},
                           {"NÚMERO DA MINUTA", "rllMinuta", 580, 161}},
                          {{"RETIRA", "rllRetira", 0, 60},
                           {"DADOS RELATIVOS A RETIRADA DA CARGA", "rllDadosRetira", 60, 380},
                           {"LOJA OU AGENTE EMISSOR", "rllLojaAgenteEmissor", 440, 301}}},
                         estilo);
  reports::Moldura(a, "rliAereo", 0, 0, a5::kLargura, 12);

  report::Band& w = *rlb_13_ModAquaviario;
  a5::TituloDoModal(w, "rllTituloAquaviario", "DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO");
  reports::GradeDeCampos(w, 12, a5::kLargura, kLinha,
                         {{{"PORTO DE EMBARQUE", "rllPortoEmbarque", 0, 370},
                           {"PORTO DE DESTINO", "rllPortoDestino", 370, 371}},
                          {{"IDENTIFICAÇÃO DO NAVIO / REBOCADOR", "rllIndNavioRebocador", 0, 370},
                           {"VR DA B. DE CALC. AFRMM", "rllBCAFRMM", 370, 130, report::Alignment::Right},
                           {"VLR DO AFRMM", "rllValorAFRMM", 500, 120, report::Alignment::Right},
                           {"TIPO DE NAVEGAÇÃO", "rllTipoNav", 620, 121}},
                          {{"DIREÇÃO", "rllDirecao", 0, 120},
                           {"IDENTIFICAÇÃO DOS CONTEINERS", "rllIndConteiners", 120, 621}}},
                         estilo);
  reports::Moldura(w, "rliAquaviario", 0, 0, a5::kLargura, 12);
}

void TfrmDACTeRLRetratoA5::CriarRodape() {
  report::Band& b = *rlb_17_Sistema;
  reports::Rotulo(b, "rllDataHoraImpressao", "DATA E HORA DA IMPRESSÃO: ", 0, 2, 370, 8, 0, 5);
  reports::Rotulo(b, "rllblSistema", "", 370, 2, 371, 8, 0, 5, false, report::Alignment::Right);
}


// ---- Report start ----------------------------------------------------------------------------------

void TfrmDACTeRLRetratoA5::RLCTeBeforePrint() {
  const TCTe& c = *fpCTe;
  Linhas = 0;
  FLinhaAtual = 0;
  FPaginaDaLinha = 0;
  if (RLCTe.PageNumber() == 0) CarregarDocumentosOriginarios();

  // Only the modal band of the CT-e's modal takes room: road (whose band is not shown on this
  // sheet), air, and waterway, whose section prints at its full height.
  for (report::Band* b : {rlb_11_ModRodLot104, rlb_12_ModAereo, rlb_13_ModAquaviario, rlb_14_ModFerroviario,
                          rlb_15_ModDutoviario})
    b->Height = 0;
  switch (c.ide.modal) {
    case TModal::mdRodoviario: rlb_11_ModRodLot104->Height = Altura(108); break;
    case TModal::mdAereo: rlb_12_ModAereo->Height = Altura(a5::kModal); break;
    case TModal::mdAquaviario: rlb_13_ModAquaviario->Height = Altura(a5::kModal); break;
    default: break;
  }
  RLCTe.Title = TituloDoRelatorio();

  // The bands of a normal CT-e, each switched on for it alone.
  const bool normal = c.ide.tpCTe == TqzteTipoCTe::tcNormal;
  const bool aereo = c.ide.modal == TModal::mdAereo;
  rlb_01_Recibo->Visible = normal;
  rlb_01_Recibo_Aereo->Visible = normal;
  rlb_04_DadosNotaFiscal->Visible = normal;
  rlb_08_Itens->Visible = normal;
  rlb_12_ModAereo->Visible = normal && aereo;
  rlb_13_ModAquaviario->Visible = normal && c.ide.modal == TModal::mdAquaviario;
  const bool rodape = normal && !aereo && fpDACTe->PosCanhoto == TPosRecibo::prRodape;
  rlb_18_Recibo->Visible = rodape;
  rlb_18_Recibo->Height = rodape ? Altura(a5::kRecibo) : 0;
  rlb_08_Itens->Height = Altura(a5::kItem);
}

// ---- Stubs and header --------------------------------------------------------------------------------

void TfrmDACTeRLRetratoA5::PreencherCanhoto(const std::string& sufixo, const std::string& numero) {
  L("rllNumCanhoto" + sufixo).Caption = numero + a5::Numero(fpCTe->ide.nCT);
  L("rllSerieCanhoto" + sufixo).Caption = "SÉRIE: " + a5::Serie(fpCTe->ide.serie);
}

void TfrmDACTeRLRetratoA5::rlb_01_ReciboBeforePrint(report::Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1 && fpCTe->ide.modal != TModal::mdAereo &&
            fpDACTe->PosCanhoto == TPosRecibo::prCabecalho;
  if (PrintIt) PreencherCanhoto("", "No ");
}

void TfrmDACTeRLRetratoA5::rlb_01_Recibo_AereoBeforePrint(report::Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1 && fpCTe->ide.modal == TModal::mdAereo;
}

void TfrmDACTeRLRetratoA5::rlb_18_ReciboBeforePrint(report::Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (PrintIt) PreencherCanhoto("Rodape", "N° ");
}

void TfrmDACTeRLRetratoA5::PreencherEmitente() {
  const TCTe& c = *fpCTe;
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  report::Memo& nome = M("rlmEmitente");
  report::Memo& dados = M("rlmDadosEmitente");
  logo.Clear();
  if (!rtl::Trim(fpDACTe->Logo).empty()) reports::TDFeReportFortes::CarregarLogo(logo, fpDACTe->Logo);
  if (!fpDACTe->MarcadAgua.empty() && std::filesystem::exists(fpDACTe->MarcadAgua)) {
    report::Image& marca = *static_cast<report::Image*>(Controle("rliMarcadAgua"));
    marca.Visible = true;
    marca.LoadFromFile(fpDACTe->MarcadAgua);
  }
  if (fpDACTe->ExpandeLogoMarca) {
    // The logo takes the issuer's whole box.
    nome.Visible = dados.Visible = false;
    logo.Left = Altura(2), logo.Top = Altura(2), logo.Width = Altura(309), logo.Height = Altura(74);
    reports::TDFeReportFortes::AjustarLogo(logo, fpDACTe->ExpandeLogoMarcaConfig());
    return;
  }
  nome.Visible = dados.Visible = true;
  nome.Lines = c.emit.xNome;
  nome.Font.Size = 8 * FEscala;
  reports::TDFeReportFortes::DiminuirFonteSeNecessario(nome, 5);
  dados.Lines = DadosDoEmitente();
}

void TfrmDACTeRLRetratoA5::rlb_02_CabecalhoBeforePrint(report::Band&, bool&) {
  const TCTe& c = *fpCTe;
  PreencherEmitente();
  L("rllModal").Caption = dfe::ModalParaDescricao(c.ide.modal);
  L("rllModelo").Caption = std::to_string(c.ide.modelo);
  L("rllSerie").Caption = a5::Serie(c.ide.serie);
  L("rllNumCte").Caption = a5::Numero(c.ide.nCT);
  L("rllEmissao").Caption = foundation::DataHoraParaTexto(c.ide.dhEmi);
  const std::string chave = foundation::FiltrarDigitos(c.infCTe.Id);
  static_cast<report::Barcode*>(Controle("rliBarCode"))->Caption = chave;
  L("rllChave").Caption = dfe::FormatarChaveEmBlocos(chave);
  L("rllPageNumber").Caption = TextoDaFolha(RLCTe.PageNumber(), fpTotalPages);
  L("rllTipoCte").Caption = TipoCTeParaDescricao(c.ide.tpCTe);
  L("rllTipoServico").Caption = TipoServicoCTeParaDescricao(c.ide.tpServ);
  L("rllTomaServico").Caption =
      TomadorCTeParaDescricao(c.ide.toma4.xNome.empty() ? c.ide.toma03.Toma : c.ide.toma4.toma);
  const TProtocolo protocolo = DadosDoProtocolo();
  L("rllDescricao").Caption = protocolo.Descricao;
  L("rllProtocolo").Caption = protocolo.Protocolo;
  L("rllInscSuframa").Caption = c.dest.ISUF;
}

// ---- Parties, cargo and values ---------------------------------------------------------------------

void TfrmDACTeRLRetratoA5::PreencherParte(const std::string& prefixo, const std::string& xNome, const TEndereco& e,
                                           const std::string& CNPJCPF, const std::string& IE,
                                           const std::string& fone) {
  const std::string p = "rll" + prefixo;
  report::Memo& nome = M(p + "Nome");
  nome.Lines = xNome;
  nome.Font.Size = a5::kValor * FEscala;
  reports::TDFeReportFortes::DiminuirFonteSeNecessario(nome, 4);
  L(p + "Endereco1").Caption = reports::JuntarPartesPreenchidas({e.xLgr, e.nro}, ", ");
  L(p + "Endereco2").Caption = reports::JuntarPartesPreenchidas({e.xCpl, e.xBairro}, " - ");
  L(p + "Municipio").Caption = e.xMun + " - " + e.UF;
  L(p + "CEP").Caption = foundation::MascararCEPSeHouver(e.CEP);
  L(p + "CNPJCPF").Caption = foundation::MascararCNPJouCPF(CNPJCPF);
  L(p + "IE").Caption = IE;
  L(p + "Pais").Caption = e.xPais;
  L(p + "Fone").Caption = foundation::MascararTelefone(fone);
}

void TfrmDACTeRLRetratoA5::rlb_03_DadosDACTeBeforePrint(report::Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TCTe& c = *fpCTe;
  L("rllNatOperacao").Caption = foundation::FormatarNumeroBrasil(c.ide.CFOP, "0000") + " - " + c.ide.natOp;
  L("rllOrigem").Caption =
      c.ide.xMunIni + " - " + c.ide.UFIni + " - " + foundation::FormatarNumeroBrasil(c.ide.cMunIni, "000");
  L("rllDestino").Caption =
      c.ide.xMunFim + " - " + c.ide.UFFim + " - " + foundation::FormatarNumeroBrasil(c.ide.cMunFim, "000");
  PreencherParte("Rem", c.rem.xNome, c.rem.enderReme, c.rem.CNPJCPF, c.rem.IE, c.rem.fone);
  PreencherParte("Dest", c.dest.xNome, c.dest.enderDest, c.dest.CNPJCPF, c.dest.IE, c.dest.fone);

  // Dispatcher and receiver: their band prints when either has a name; a block without a name
  // stays empty.
  rlb_03_DadosRedespachoExpedidor->Visible = !c.exped.xNome.empty() || !c.receb.xNome.empty();
  if (!c.exped.xNome.empty())
    PreencherParte("Exped", c.exped.xNome, c.exped.enderExped, c.exped.CNPJCPF, c.exped.IE, c.exped.fone);
  if (!c.receb.xNome.empty())
    PreencherParte("Receb", c.receb.xNome, c.receb.enderReceb, c.receb.CNPJCPF, c.receb.IE, c.receb.fone);

  // Cargo: product, value, quantities, the first insurance and the tax row.
  const TInfCarga& carga = c.infCTeNorm.infCarga;
  L("rllProdPredominante").Caption = carga.proPred;
  L("rllOutrasCaracteristicas").Caption = carga.xOutCat;
  L("rllVlrTotalMerc").Caption = ValorDaMercadoria();
  const std::array<std::string, 5> quantidades = QuantidadesDaCarga();
  double fundo = 0;
  for (size_t i = 0; i < quantidades.size(); ++i) {
    report::Memo& m = M("rlmQtdUnidMedida" + std::to_string(i + 1));
    m.Lines = quantidades[i];
    m.AdjustSize();
    fundo = std::max(fundo, m.Bottom());
  }
  const TSegCollectionItem* seg = c.infCTeNorm.seg.Count() > 0 ? c.infCTeNorm.seg[0] : nullptr;
  M("rlmNomeSeguradora").Lines = seg ? seg->xSeg : std::string();
  M("rlmRespSeguroMerc").Lines = seg ? RespSeguroCTeParaDescricao(seg->respSeg) : std::string();
  M("rlmNroApolice").Lines = seg ? seg->nApol : std::string();
  M("rlmNroAverbacao").Lines = seg ? seg->nAver : std::string();
  // Quantities of more lines than their row holds push the tax row down.
  const double extra = std::max(0.0, fundo + Altura(1) - Altura(41));
  for (const auto& [elemento, topo] : FLinhaDoImposto) elemento->Top = topo * FEscala + extra;
  for (report::Shape* divisoria : FDivisoriasDaCarga) divisoria->Height = Altura(24) + extra;
  static_cast<report::Shape*>(Controle("rliCarga"))->Height = Altura(a5::kCarga - 2) + extra;
  rlb_04_DadosNotaFiscal->Height = Altura(a5::kCarga) + extra;

  const TImposto imposto = DadosDoImposto();
  L("rllSitTrib").Caption = imposto.Situacao;
  L("rllBaseCalc").Caption = imposto.BaseCalculo;
  L("rllAliqICMS").Caption = imposto.Aliquota;
  L("rllVlrICMS").Caption = imposto.Valor;
  L("rllRedBaseCalc").Caption = imposto.ReducaoBC;
  L("rllICMS_ST").Caption = imposto.ICMSST;
  // From version 3.00 there is no ICMS ST column: the reduction takes its place.
  const bool semST = c.infCTe.versao >= 3.00;
  for (const char* nome : {"rllICMS_ST", "rllICMS_ST_Titulo", "rliDivisoria_rllICMS_ST"}) Controle(nome)->Visible = !semST;
  Controle("rllRedBaseCalc")->Left = Controle("rllRedBaseCalc_Titulo")->Left = Altura(semST ? 653 : 589);
  Controle("rliDivisoria_rllRedBaseCalc")->Left = Altura(semST ? 650 : 586);
}

void TfrmDACTeRLRetratoA5::rlb_03_DadosRedespachoExpedidorBeforePrint(report::Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
}

void TfrmDACTeRLRetratoA5::rlb_04_DadosNotaFiscalBeforePrint(report::Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
}

void TfrmDACTeRLRetratoA5::rlb_06_ValorPrestacaoBeforePrint(report::Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TValores valores = ValoresDaPrestacao();
  for (size_t i = 0; i < 3; ++i) {
    M("rlmCompNome" + std::to_string(i + 1)).Lines = valores.Nomes[i];
    M("rlmCompValor" + std::to_string(i + 1)).Lines = valores.Valores[i];
  }
  L("rllVlrTotServico").Caption = valores.Total;
  L("rllVlrTotReceber").Caption = valores.Receber;
}

// ---- Observations and documents ------------------------------------------------------------------

void TfrmDACTeRLRetratoA5::rlb_09_ObsBeforePrint(report::Band& b, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TRodo& rodo = fpCTe->infCTeNorm.rodo;
  L("rllRntrcEmpresa").Caption = rodo.RNTRC;
  L("rllCIOT").Caption = rodo.CIOT;
  L("rllLotacao").Caption = rodo.lota == TqzteLotacao::ltSim ? "SIM" : "NÃO";
  L("rllDtPrevEntrega").Caption = rodo.dPrev != 0 ? foundation::DataParaTexto(rodo.dPrev, "DD/MM/YYYY") : "";
  report::Memo& obs = M("rlmObs");
  report::Memo& fisco = M("rlmObsFisco");
  obs.Lines = TextoObservacoes();
  fisco.Lines = TextoObservacoesFisco();
  obs.AdjustSize();
  fisco.AdjustSize();
  report::Label& aviso = L("rllMsgTeste");
  aviso.Caption = MensagemAviso();
  aviso.Visible = !aviso.Caption.empty();
  // Long observations make the band taller.
  const double extra = std::max(0.0, std::max(obs.Bottom(), fisco.Bottom()) + Altura(1) - Altura(a5::kObservacoes - 2));
  b.Height = Altura(a5::kObservacoes) + extra;
  static_cast<report::Shape*>(Controle("rliObs"))->Height = Altura(a5::kObservacoes - 2) + extra;
  static_cast<report::Shape*>(Controle("rliObs6"))->Height = Altura(a5::kObservacoes - 18) + extra;
}

void TfrmDACTeRLRetratoA5::rlb_08_ItensBeforePrint(report::Band&, bool& PrintIt) {
  if (FLinhaAtual >= cdsDocumentos.size()) {
    PrintIt = false;
    return;
  }
  const TLinhaDocumentos& linha = cdsDocumentos[FLinhaAtual];
  const std::pair<const char*, const std::string*> lados[] = {{"1", &linha.DOCUMENTO_1}, {"2", &linha.DOCUMENTO_2}};
  for (const auto& [n, documento] : lados)
    Controle(std::string("rllCNPJCPF_") + n)->Width = Altura(rtl::Trim(*documento).empty() ? 290 : 128);
  L("rllTIPO_1").Caption = linha.TIPO_1;
  L("rllCNPJCPF_1").Caption = linha.CNPJCPF_1;
  L("rllDOCUMENTO_1").Caption = linha.DOCUMENTO_1;
  L("rllTIPO_2").Caption = linha.TIPO_2;
  L("rllCNPJCPF_2").Caption = linha.CNPJCPF_2;
  L("rllDOCUMENTO_2").Caption = linha.DOCUMENTO_2;
  ++Linhas;
}

void TfrmDACTeRLRetratoA5::rlb_08_ItensAfterPrint(report::Band& b) {
  // A row the page could not take went to a new page by itself: it is that page's first.
  if (FPaginaDaLinha != 0 && RLCTe.PageNumber() != FPaginaDaLinha) Linhas = 1;
  FPaginaDaLinha = RLCTe.PageNumber();
  if (Linhas >= a5::kLinhasPorPagina && FLinhaAtual + 1 < cdsDocumentos.size()) {
    Linhas = 0;
    b.Height = Altura(a5::kItem);
    RLCTe.NewPage();
  }
}

// ---- Modal data and footer -----------------------------------------------------------------------

void TfrmDACTeRLRetratoA5::rlb_12_ModAereoBeforePrint(report::Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  PreencherModalAereo(FBandas, *fpCTe);
  L("rllDadosTarifa").Caption = "";
  L("rllContaCorrente").Caption = "";
}

void TfrmDACTeRLRetratoA5::rlb_13_ModAquaviarioBeforePrint(report::Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (PrintIt) PreencherModalAquaviario(FBandas, fpCTe->infCTeNorm.aquav);
}

void TfrmDACTeRLRetratoA5::rlb_17_SistemaBeforePrint(report::Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (PrintIt) L("rllblSistema").Caption = reports::JuntarPartesPreenchidas({fpDACTe->Sistema, fpDACTe->Usuario}, " - ");
}

}  // namespace orvo::cte
