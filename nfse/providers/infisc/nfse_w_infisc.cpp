// nfse/providers/infisc/nfse_w_infisc.cpp — Infisc's "NFS-e" document, its groups written from
// tables of (element, versions, kind, size, occurrence, source, condition); the groups and the
// lists are put together in code.
#include "nfse/providers/infisc/nfse_w_infisc.h"

#include "dfe/qzd_conversao.h"
#include "foundation/util_strings.h"
#include "nfse/config/nfse_parametros_provedor.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace detail_infisc {

// In which layout versions an element is written.
enum class VersoesInfisc : uint8_t { ambas, so100, so101 };
// When an element is written: always (empty when there is no value), only with a value, or
// always for a Simples Nacional issuer and only with a value otherwise.
enum class OcorrenciaInfisc : uint8_t { sempre, opcional, regime };

// What a source reads: the note, the writer and, inside a list, the entry and its position.
struct FonteInfisc {
  const TNFSe& n;
  const TNFSeW_Infisc& w;
  const TItemServicoCollectionItem* item = nullptr;
  const TEndereco* endereco = nullptr;
  const TDespesaCollectionItem* despesa = nullptr;
  const TParcelasCollectionItem* parcela = nullptr;
  int posicao = 0;
};

struct CampoInfisc {
  const char* tag;
  VersoesInfisc versoes;
  TOrvoTipoCampo tipo;
  int16_t min, max;
  OcorrenciaInfisc ocorrencia;
  rtl::Variant (*fonte)(const FonteInfisc&);
  // Null: the element is always considered; otherwise only when this answers true.
  bool (*quando)(const FonteInfisc&) = nullptr;
};

}  // namespace detail_infisc

namespace {

using namespace detail_infisc;
using enum VersoesInfisc;
using enum OcorrenciaInfisc;
using enum TOrvoTipoCampo;
using V = rtl::Variant;
using F = const FonteInfisc&;

// The most entries the layout takes in each of its lists.
constexpr int kMaximoOcorrenciasInfisc = 999;
// The size of one piece of the additional information of 1.01.
constexpr int kTamanhoInfAdicInfisc = 250;
// The characters of the 1.00 observation.
constexpr int kTamanhoObservacaoInfisc = 100;

std::string DataInfisc(const char* AMascara, rtl::TDateTime AData) { return rtl::FormatDateTime(AMascara, AData); }

const char* RegimeTributarioInfisc(TnfseRegimeEspecialTributacao ARegime) {
  using enum TnfseRegimeEspecialTributacao;
  switch (ARegime) {
    case retMicroempresarioEmpresaPP: return "2";
    case retNenhum:
    case retLucroReal:
    case retLucroPresumido: return "3";
    default: return "1";
  }
}

const CampoInfisc kIdInfisc[] = {
    {"cNFS-e", ambas, tcInt, 1, 9, sempre, [](F f) -> V { return f.n.cNFSe; }},
    {"natOp", so100, tcStr, 1, 50, sempre,
     [](F f) -> V {
       return f.n.xNaturezaOperacao.empty() ? NaturezaOperacaoParaStr(f.n.NaturezaOperacao) : f.n.xNaturezaOperacao;
     }},
    {"mod", ambas, tcStr, 1, 2, sempre, [](F f) -> V { return f.n.ModeloNFSe; }},
    {"serie", ambas, tcStr, 1, 2, sempre, [](F f) -> V { return f.n.SeriePrestacao; }},
    {"nNFS-e", ambas, tcStr, 1, 9, sempre, [](F f) -> V { return f.n.Numero; }},
    {"dEmi", ambas, tcStr, 1, 10, sempre, [](F f) -> V { return DataInfisc("yyyy-mm-dd", f.n.DataEmissao); }},
    {"hEmi", ambas, tcStr, 1, 10, sempre, [](F f) -> V { return DataInfisc("hh:nn", f.n.DataEmissao); }},
    {"tpNF", ambas, tcStr, 1, 1, sempre, [](F) -> V { return "1"; }},
    {"cMunFG", so100, tcStr, 1, 7, sempre, [](F f) -> V { return f.n.Servico.CodigoMunicipio; }},
    {"refNF", ambas, tcStr, 1, 39, sempre, [](F f) -> V { return f.n.refNF; }},
    {"tpImp", ambas, tcStr, 1, 1, sempre, [](F) -> V { return "1"; }},
    {"tpEmis", ambas, tcStr, 1, 1, sempre,
     [](F f) -> V { return f.n.TipoEmissao == TTipoEmissao::teContigenciaNFSe ? "C" : "N"; }},
    {"anulada", so100, tcStr, 1, 1, sempre, [](F) -> V { return "N"; }},
    {"cancelada", so101, tcStr, 1, 1, sempre,
     [](F f) -> V { return f.n.StatusRps == TStatusRPS::srCancelado ? "S" : "N"; }},
    {"canhoto", so101, tcStr, 1, 1, sempre,
     [](F f) -> V { return std::to_string(static_cast<int>(f.n.Canhoto)); }},
    {"ambienteEmi", so101, tcStr, 1, 1, sempre, [](F f) -> V { return f.n.Producao == TnfseSimNao::snSim ? "1" : "2"; }},
    {"formaEmi", so101, tcStr, 1, 1, sempre, [](F) -> V { return "2"; }},
    {"empreitadaGlobal", so101, tcStr, 1, 1, sempre,
     [](F f) -> V { return f.n.EmpreitadaGlobal == TEmpreitadaGlobal::EgConstrucaoCivil ? "1" : "2"; }},
    {"codRPS", so101, tcInt, 0, 1, opcional, [](F f) -> V { return f.n.id_sis_legado; }},
    {"rps", so101, tcStr, 0, 1, opcional, [](F f) -> V { return f.n.IdentificacaoRps.Numero; }},
    {"serierps", so101, tcStr, 0, 1, opcional, [](F f) -> V { return f.n.IdentificacaoRps.Serie; }},
    // An unset RPS date leaves the optional element out rather than writing the zero date.
    {"dataEmissaoRpsPapel", so101, tcStr, 0, 1, opcional,
     [](F f) -> V { return f.n.DataEmissaoRps == 0 ? std::string() : DataInfisc("yyyy-mm-dd", f.n.DataEmissaoRps); }},
    {"enviarEmail", so101, tcStr, 0, 1, opcional, [](F) -> V { return "N"; }},
    {"cLocPrestacao", so101, tcStr, 1, 15, sempre, [](F f) -> V { return f.n.Prestador.Endereco.CodigoMunicipio; }},
    {"cPaisPrestacao", so101, tcInt, 1, 4, sempre, [](F f) -> V { return f.n.Prestador.Endereco.CodigoPais; }},
};

// "emit"/"prest" before its address and after it.
const CampoInfisc kPrestadorInfisc[] = {
    {"CNPJ", ambas, tcStr, 1, 14, sempre, [](F f) -> V { return f.n.Prestador.IdentificacaoPrestador.CpfCnpj; }},
    {"xNome", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.n.Prestador.RazaoSocial; }},
    {"xFant", ambas, tcStr, 1, 60, opcional, [](F f) -> V { return f.n.Prestador.NomeFantasia; }},
    {"IM", ambas, tcStr, 1, 15, sempre,
     [](F f) -> V { return f.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal; }},
    {"xEmail", so101, tcStr, 1, 50, opcional, [](F f) -> V { return f.n.Prestador.Contato.Email; }},
    {"xSite", so101, tcStr, 1, 50, opcional, [](F f) -> V { return f.n.Prestador.Contato.xSite; }},
};

const CampoInfisc kPrestadorFimInfisc[] = {
    {"fone", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.n.Prestador.Contato.Telefone; }},
    {"IE", ambas, tcStr, 1, 15, opcional,
     [](F f) -> V { return f.n.Prestador.IdentificacaoPrestador.InscricaoEstadual; }},
    {"regimeTrib", ambas, tcStr, 1, 1, sempre,
     [](F f) -> V { return RegimeTributarioInfisc(f.n.RegimeEspecialTributacao); }},
};

// The provider's own address, written as it is.
const CampoInfisc kEnderecoPrestadorInfisc[] = {
    {"xLgr", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.endereco->Endereco; }},
    {"nro", ambas, tcStr, 1, 15, sempre, [](F f) -> V { return f.endereco->Numero; }},
    {"xCpl", ambas, tcStr, 1, 100, opcional, [](F f) -> V { return f.endereco->Complemento; }},
    {"xBairro", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.endereco->Bairro; }},
    {"cMun", ambas, tcStr, 1, 7, sempre, [](F f) -> V { return f.endereco->CodigoMunicipio; }},
    {"xMun", ambas, tcStr, 1, 60, sempre, [](F f) -> V { return f.endereco->xMunicipio; }},
    {"UF", ambas, tcStr, 1, 2, sempre, [](F f) -> V { return f.endereco->UF; }},
    {"CEP", ambas, tcStr, 1, 8, sempre, [](F f) -> V { return f.endereco->CEP; }},
    {"cPais", ambas, tcInt, 1, 10, sempre, [](F f) -> V { return f.endereco->CodigoPais; }},
    {"xPais", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.endereco->xPais; }},
};

// The taker's address: every element optional, Brazil when no country is given.
const CampoInfisc kEnderecoTomadorInfisc[] = {
    {"xLgr", ambas, tcStr, 1, 100, opcional, [](F f) -> V { return f.endereco->Endereco; }},
    {"nro", ambas, tcStr, 1, 15, opcional, [](F f) -> V { return f.endereco->Numero; }},
    {"xCpl", ambas, tcStr, 1, 100, opcional, [](F f) -> V { return f.endereco->Complemento; }},
    {"xBairro", ambas, tcStr, 1, 100, opcional, [](F f) -> V { return f.endereco->Bairro; }},
    {"cMun", ambas, tcStr, 1, 7, opcional, [](F f) -> V { return f.endereco->CodigoMunicipio; }},
    {"xMun", ambas, tcStr, 1, 60, opcional, [](F f) -> V { return f.endereco->xMunicipio; }},
    {"UF", ambas, tcStr, 1, 2, opcional, [](F f) -> V { return f.endereco->UF; }},
    {"CEP", ambas, tcStr, 1, 8, opcional, [](F f) -> V { return f.endereco->CEP; }},
    {"cPais", ambas, tcInt, 1, 10, opcional,
     [](F f) -> V { return f.endereco->CodigoPais == 0 ? 1058 : f.endereco->CodigoPais; }},
    {"xPais", ambas, tcStr, 1, 100, opcional,
     [](F f) -> V { return f.endereco->xPais.empty() ? std::string("Brasil") : f.endereco->xPais; }},
};

// "TomS" after the document and before the address; the rest after it.
const CampoInfisc kTomadorInfisc[] = {
    {"xNome", ambas, tcStr, 1, 100, opcional, [](F f) -> V { return f.n.Tomador.RazaoSocial; }},
};

const CampoInfisc kTomadorFimInfisc[] = {
    {"xEmail", ambas, tcStr, 1, 100, opcional, [](F f) -> V { return f.n.Tomador.Contato.Email; }},
    {"IE", ambas, tcStr, 1, 15, opcional, [](F f) -> V { return f.n.Tomador.IdentificacaoTomador.InscricaoEstadual; }},
    {"IM", ambas, tcStr, 1, 15, opcional,
     [](F f) -> V { return f.n.Tomador.IdentificacaoTomador.InscricaoMunicipal; }},
    {"fone", ambas, tcStr, 1, 100, opcional, [](F f) -> V { return f.n.Tomador.Contato.Telefone; }},
    {"Praca", so100, tcStr, 1, 60, sempre,
     [](F f) -> V {
       std::string uf, nome;
       f.w.LerMunicipioIbgeInfisc(f.n.Servico.MunicipioIncidencia, uf, nome);
       return nome + "-" + uf;
     },
     [](F f) { return f.n.Servico.MunicipioIncidencia != 0; }},
};

const CampoInfisc kObraInfisc[] = {
    {"xLogObra", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.n.ConstrucaoCivil.Endereco.Endereco; }},
    {"xComplObra", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.n.ConstrucaoCivil.Endereco.Complemento; }},
    {"vNumeroObra", ambas, tcStr, 1, 6, sempre, [](F f) -> V { return f.n.ConstrucaoCivil.Endereco.Numero; }},
    {"xBairroObra", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.n.ConstrucaoCivil.Endereco.Bairro; }},
    {"xCepObra", ambas, tcStr, 1, 8, sempre, [](F f) -> V { return f.n.ConstrucaoCivil.Endereco.CEP; }},
    {"cCidadeObra", ambas, tcStr, 1, 7, sempre,
     [](F f) -> V { return f.n.ConstrucaoCivil.Endereco.CodigoMunicipio; }},
    {"xCidadeObra", ambas, tcStr, 1, 60, sempre, [](F f) -> V { return f.n.ConstrucaoCivil.Endereco.xMunicipio; }},
    {"xUfObra", ambas, tcStr, 1, 2, sempre, [](F f) -> V { return f.n.ConstrucaoCivil.Endereco.UF; }},
    {"cPaisObra", ambas, tcInt, 1, 10, sempre, [](F f) -> V { return f.n.ConstrucaoCivil.Endereco.CodigoPais; }},
    {"xPaisObra", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.n.ConstrucaoCivil.Endereco.xPais; }},
    {"numeroArt", ambas, tcStr, 1, 12, opcional, [](F f) -> V { return f.n.ConstrucaoCivil.Art; }},
    {"numeroCei", ambas, tcStr, 1, 12, opcional, [](F f) -> V { return f.n.ConstrucaoCivil.nCei; }},
    {"numeroProj", ambas, tcStr, 1, 15, opcional, [](F f) -> V { return f.n.ConstrucaoCivil.nProj; }},
    {"numeroMatri", ambas, tcStr, 1, 15, opcional, [](F f) -> V { return f.n.ConstrucaoCivil.nMatri; }},
};

const CampoInfisc kTransportadoraInfisc[] = {
    {"xNomeTrans", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.n.Transportadora.xNomeTrans; }},
    {"xCpfCnpjTrans", ambas, tcStr, 1, 14, sempre, [](F f) -> V { return f.n.Transportadora.xCpfCnpjTrans; }},
    {"xInscEstTrans", ambas, tcStr, 1, 15, sempre, [](F f) -> V { return f.n.Transportadora.xInscEstTrans; }},
    {"xPlacaTrans", ambas, tcStr, 1, 7, sempre, [](F f) -> V { return f.n.Transportadora.xPlacaTrans; }},
    {"xEndTrans", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.n.Transportadora.xEndTrans; }},
    {"cMunTrans", ambas, tcInt, 1, 7, sempre, [](F f) -> V { return f.n.Transportadora.cMunTrans; }},
    {"xMunTrans", ambas, tcStr, 1, 60, sempre, [](F f) -> V { return f.n.Transportadora.xMunTrans; }},
    {"xUfTrans", ambas, tcStr, 1, 2, sempre, [](F f) -> V { return f.n.Transportadora.xUFTrans; }},
    {"cPaisTrans", ambas, tcInt, 1, 4, sempre, [](F f) -> V { return f.n.Transportadora.cPaisTrans; }},
    {"xPaisTrans", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.n.Transportadora.xPaisTrans; }},
    {"vTipoFreteTrans", ambas, tcInt, 1, 1, sempre,
     [](F f) -> V { return f.n.Transportadora.vTipoFreteTrans == TnfseFrete::tfTomador ? 1 : 0; }},
};

bool SemISSST(F f) { return f.item->ValorISSST == 0; }
bool ComINSS(F f) { return f.item->ValorINSS > 0; }
bool ComIRRF(F f) { return f.item->ValorIRRF > 0; }
bool ComCOFINS(F f) { return f.item->ValorCOFINS > 0; }
bool ComCSLL(F f) { return f.item->ValorCSLL > 0; }
bool ComPIS(F f) { return f.item->ValorPIS > 0; }
bool ComPISouCOFINS(F f) { return f.item->ValorPIS > 0 || f.item->ValorCOFINS > 0; }

// "serv" of one item, the withholdings in the order of each version.
const CampoInfisc kServicoInfisc[] = {
    {"cServ", ambas, tcStr, 1, 2, sempre, [](F f) -> V { return f.item->CodServ; }},
    {"cLCServ", so101, tcStr, 1, 2, sempre, [](F f) -> V { return f.item->CodLCServ; }},
    {"xServ", ambas, tcStr, 1, 12, sempre,
     [](F f) -> V {
       return f.item->ItemListaServico.empty() ? f.item->Descricao
                                               : f.item->Descricao + " (Class.: " + f.item->ItemListaServico + ")";
     }},
    {"localTributacao", so101, tcStr, 1, 4, sempre,
     [](F f) -> V { return std::to_string(f.n.Servico.MunicipioIncidencia); }},
    {"localVerifResServ", so101, tcStr, 1, 4, sempre, [](F) -> V { return "1"; }},
    {"uTrib", ambas, tcStr, 1, 6, sempre, [](F f) -> V { return f.item->Unidade; }},
    {"qTrib", ambas, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->Quantidade; }},
    {"vUnit", so100, tcDe3, 1, 15, sempre, [](F f) -> V { return f.item->ValorUnitario; }},
    {"vUnit", so101, tcDe4, 1, 15, sempre, [](F f) -> V { return f.item->ValorUnitario; }},
    {"vServ", ambas, tcDe2, 1, 15, opcional, [](F f) -> V { return f.item->ValorTotal; }},
    {"vDesc", ambas, tcDe2, 1, 15, opcional, [](F f) -> V { return f.item->DescontoIncondicionado; }},
    {"vDed", so101, tcDe2, 1, 15, opcional, [](F f) -> V { return f.item->ValorDeducoes; }},
    {"vBCISS", ambas, tcDe2, 1, 15, regime, [](F f) -> V { return f.item->BaseCalculo; }, SemISSST},
    {"pISS", ambas, tcDe2, 1, 15, regime, [](F f) -> V { return f.item->Aliquota; }},
    {"vISS", ambas, tcDe2, 1, 15, regime, [](F f) -> V { return f.item->ValorISS; }},
    {"pRed", ambas, tcDe2, 1, 15, opcional, [](F f) -> V { return f.item->AliqReducao; }},
    {"vRed", ambas, tcDe2, 1, 15, opcional, [](F f) -> V { return f.item->ValorReducao; }},
    // INSS
    {"vBCINSS", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorBCINSS; }, ComINSS},
    {"pRetINSS", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->AliqRetINSS; }, ComINSS},
    {"vRetINSS", ambas, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorINSS; }, ComINSS},
    // IRRF
    {"xRetIRF", so100, tcStr, 1, 100, sempre, [](F) -> V { return "Retenção IRRF"; }, ComIRRF},
    {"vRetIRF", so100, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorIRRF; }, ComIRRF},
    {"vBCRetIR", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorBCRetIRRF; }, ComIRRF},
    {"pRetIR", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->AliqRetIRRF; }, ComIRRF},
    {"vRetIR", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorIRRF; }, ComIRRF},
    // COFINS and CSLL in the place 1.01 gives them
    {"vBCCOFINS", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorBCCOFINS; }, ComCOFINS},
    {"pRetCOFINS", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->AliqRetCOFINS; }, ComCOFINS},
    {"vRetCOFINS", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorCOFINS; }, ComCOFINS},
    {"vBCCSLL", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorBCCSLL; }, ComCSLL},
    {"pRetCSLL", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->AliqRetCSLL; }, ComCSLL},
    {"vRetCSLL", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorCSLL; }, ComCSLL},
    // PIS
    {"xRetLei10833-PIS-PASEP", so100, tcStr, 1, 100, sempre, [](F) -> V { return "Retenção PIS"; }, ComPIS},
    {"vRetLei10833-PIS-PASEP", so100, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorPIS; }, ComPIS},
    {"vBCPISPASEP", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorBCPIS; }, ComPIS},
    {"pRetPISPASEP", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->AliqRetPIS; }, ComPIS},
    {"vRetPISPASEP", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorPIS; }, ComPIS},
    // COFINS and CSLL in the place 1.00 gives them
    {"xRetLei10833-COFINS", so100, tcStr, 1, 100, sempre, [](F) -> V { return "Retenção COFINS"; }, ComCOFINS},
    {"vRetLei10833-COFINS", so100, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorCOFINS; }, ComCOFINS},
    {"xRetLei10833-CSLL", so100, tcStr, 1, 100, sempre, [](F) -> V { return "Retenção CSLL"; }, ComCSLL},
    {"vRetLei10833-CSLL", so100, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->ValorCSLL; }, ComCSLL},
    {"totalAproxTribServ", ambas, tcDe2, 1, 15, sempre, [](F f) -> V { return f.item->totalAproxTribServ; }},
    {"tpRetPisCofins", so101, tcStr, 1, 1, sempre,
     [](F f) -> V { return tpRetPisCofinsParaStr(f.n.Servico.Valores.tribFed.tpRetPisCofins); }, ComPISouCOFINS},
    {"cNBS", ambas, tcStr, 9, 9, opcional, [](F f) -> V { return f.n.Servico.CodigoNBS; }},
};

// The substitute ISS of an item: 1.01 opens with a zero reduction, its base and rate.
const CampoInfisc kISSSTInfisc[] = {
    {"vRedBCST", so101, tcDe2, 1, 15, sempre, [](F) -> V { return 0.0; }},
    {"vBCST", so101, tcDe2, 1, 15, opcional, [](F f) -> V { return f.item->BaseCalculo; }},
    {"pISSST", so101, tcDe2, 1, 5, opcional, [](F f) -> V { return f.item->AliqISSST; }},
    {"vISSST", ambas, tcDe2, 1, 15, opcional, [](F f) -> V { return f.item->ValorISSST; }},
};

const CampoInfisc kDespesaInfisc[] = {
    {"nItemDesp", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.despesa->nItemDesp; }},
    {"xDesp", ambas, tcStr, 1, 100, sempre, [](F f) -> V { return f.despesa->xDesp; }},
    {"dDesp", ambas, tcDat, 1, 15, sempre, [](F f) { return rtl::VarFromDateTime(f.despesa->dDesp); }},
    {"vDesp", ambas, tcDe2, 1, 15, sempre, [](F f) -> V { return f.despesa->vDesp; }},
};

bool ComRetencoesInfisc(F f) {
  const TValores& v = f.n.Servico.Valores;
  return v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss > 0;
}

// "total" up to its withholdings; "ISS" follows in code.
const CampoInfisc kTotalInfisc[] = {
    {"vReemb", so100, tcDe2, 1, 15, sempre, [](F) -> V { return 0.0; }},
    {"vServ", ambas, tcDe2, 1, 15, opcional, [](F f) -> V { return f.n.Servico.Valores.ValorServicos; }},
    {"vDesc", ambas, tcDe2, 1, 15, opcional, [](F f) -> V { return f.n.Servico.Valores.DescontoIncondicionado; }},
    {"vOutro", so100, tcDe2, 1, 15, opcional, [](F f) -> V { return f.n.Servico.Valores.OutrosDescontos; }},
    {"vtNF", ambas, tcDe2, 1, 15, sempre, [](F f) -> V { return f.n.Servico.Valores.ValorServicos; }},
    {"vtLiq", ambas, tcDe2, 1, 15, sempre, [](F f) -> V { return f.n.Servico.Valores.ValorLiquidoNfse; }},
    {"totalAproxTrib", ambas, tcDe2, 1, 15, opcional, [](F f) -> V { return f.n.Servico.Valores.totalAproxTrib; }},
};

const CampoInfisc kTotalFimInfisc[] = {
    {"vtLiqFaturas", so101, tcDe2, 1, 15, opcional, [](F f) -> V { return f.n.Servico.Valores.ValorLiquidoNfse; }},
};

bool ComIr(F f) { return f.n.Servico.Valores.ValorIr > 0; }
bool ComPis(F f) { return f.n.Servico.Valores.ValorPis > 0; }
bool ComCofins(F f) { return f.n.Servico.Valores.ValorCofins > 0; }
bool ComCsll(F f) { return f.n.Servico.Valores.ValorCsll > 0; }
bool ComInss(F f) { return f.n.Servico.Valores.ValorInss > 0; }

// The note's withholdings; 1.00 names each before its value.
const CampoInfisc kRetencoesInfisc[] = {
    {"xRetIRF", so100, tcStr, 1, 100, sempre, [](F) -> V { return "Retenção IRRF"; }, ComIr},
    {"vRetIR", ambas, tcDe2, 1, 15, sempre, [](F f) -> V { return f.n.Servico.Valores.ValorIr; }, ComIr},
    {"xRetLei10833-PIS-PASEP", so100, tcStr, 1, 100, sempre, [](F) -> V { return "Retenção PIS"; }, ComPis},
    {"vRetPISPASEP", ambas, tcDe2, 1, 15, sempre, [](F f) -> V { return f.n.Servico.Valores.ValorPis; }, ComPis},
    {"xRetLei10833-COFINS", so100, tcStr, 1, 100, sempre, [](F) -> V { return "Retenção COFINS"; }, ComCofins},
    {"vRetCOFINS", ambas, tcDe2, 1, 15, sempre, [](F f) -> V { return f.n.Servico.Valores.ValorCofins; }, ComCofins},
    {"xRetLei10833-CSLL", so100, tcStr, 1, 100, sempre, [](F) -> V { return "Retenção CSLL"; }, ComCsll},
    {"vRetCSLL", ambas, tcDe2, 1, 15, sempre, [](F f) -> V { return f.n.Servico.Valores.ValorCsll; }, ComCsll},
    {"xRetINSS", so100, tcStr, 1, 100, sempre, [](F) -> V { return "Retenção INSS"; }, ComInss},
    {"vRetINSS", ambas, tcDe2, 1, 15, sempre, [](F f) -> V { return f.n.Servico.Valores.ValorInss; }, ComInss},
};

// One installment: "dup" of 1.00, "fat" of 1.01.
const CampoInfisc kParcelaInfisc[] = {
    {"nItem", so101, tcStr, 1, 9, sempre, [](F f) -> V { return std::to_string(f.posicao); }},
    {"nDup", so100, tcStr, 1, 9, sempre, [](F f) -> V { return f.parcela->Parcela; }},
    {"nFat", so101, tcStr, 1, 9, sempre, [](F f) -> V { return f.parcela->Parcela; }},
    {"dVenc", ambas, tcDat, 1, 10, sempre, [](F f) { return rtl::VarFromDateTime(f.parcela->DataVencimento); }},
    {"vDup", so100, tcDe2, 1, 15, sempre, [](F f) -> V { return f.parcela->Valor; }},
    {"vFat", so101, tcDe2, 1, 15, sempre, [](F f) -> V { return f.parcela->Valor; }},
    {"bBol", so100, tcStr, 1, 1, sempre, [](F) -> V { return "2"; }},
};

// Whether the note's tax-reform group goes into every item.
bool GerarIBSCBSInfisc(const TIBSCBSDPS& AIBSCBS) {
  return !AIBSCBS.dest.xNome.empty() || !AIBSCBS.cIndOp.empty() || !AIBSCBS.imovel.cCIB.empty() ||
         !AIBSCBS.imovel.ender.CEP.empty() || !AIBSCBS.imovel.ender.endExt.cEndPost.empty();
}

bool SimplesNacionalInfisc(const TNFSe& n) {
  return n.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retSimplesNacional ||
         n.OptanteSimplesNacional == TnfseSimNao::snSim;
}

}  // namespace

std::string ChaveReferenciaInfisc(const TNFSe& n) {
  return std::to_string(dfe::CodigoUFPorSigla(n.Prestador.Endereco.UF)) +
         foundation::PreencherComZeros(foundation::FiltrarDigitos(n.Prestador.IdentificacaoPrestador.CpfCnpj), 14) +
         n.ModeloNFSe + foundation::PreencherComZeros(rtl::Utf8UpperCase(n.SeriePrestacao), 3) +
         foundation::PreencherComZeros(n.Numero, 9) + foundation::PreencherComZeros(std::to_string(n.cNFSe), 9);
}

void TNFSeW_Infisc::AjustarOpcoesGravacao() {
  TNFSeWClass::AjustarOpcoesGravacao();
  FPVersao = FVersaoDoLeiaute;
}

void TNFSeW_Infisc::LerMunicipioIbgeInfisc(int ACodigo, std::string& AUF, std::string& ANome) const {
  LerMunicipioIbge(ACodigo, AUF, ANome);
}

void TNFSeW_Infisc::GravarCampos(dfe::TOrvoXmlNode& ANo, std::span<const CampoInfisc> ACampos, const FonteInfisc& f) {
  const VersoesInfisc fora = Versao101() ? so100 : so101;
  const bool simples = SimplesNacionalInfisc(f.n);
  for (const CampoInfisc& c : ACampos) {
    if (c.versoes == fora || (c.quando && !c.quando(f))) continue;
    const int16_t ocorrencia = c.ocorrencia == sempre || (c.ocorrencia == regime && simples) ? 1 : 0;
    if (TNode campo = GerarCampo(c.tipo, "#1", c.tag, c.min, c.max, ocorrencia, c.fonte(f)))
      ANo.AppendChild(std::move(campo));
  }
}

void TNFSeW_Infisc::ConferirOcorrencias(int AQuantidade, const char* ATag) {
  if (AQuantidade > kMaximoOcorrenciasInfisc)
    RegistrarAlerta("#54", ATag, "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaximoOcorrenciasInfisc));
}

bool TNFSeW_Infisc::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  TNFSe& n = *NFSe;
  n.InfID.ID = n.Numero;
  n.refNF = ChaveReferenciaInfisc(n);

  TNode raiz = NovoElemento("NFS-e");
  TNode inf = NovoElemento("infNFSe");
  inf->SetAttribute("versao", Owner().ConfigWebServices().VersaoDados);
  inf->AppendChild(GravarId());
  inf->AppendChild(GravarPrestador());
  inf->AppendChild(GravarTomador());
  if (!n.ConstrucaoCivil.Endereco.Endereco.empty()) inf->AppendChild(GravarObra());
  if (!n.Transportadora.xCpfCnpjTrans.empty()) inf->AppendChild(GravarTransportadora());
  GravarItens(*inf);
  if (Versao101() && n.Despesa.Count() > 0) inf->AppendChild(GravarDespesas());
  inf->AppendChild(GravarTotal());
  if (n.CondicaoPagamento.Parcelas.Count() > 0) inf->AppendChild(GravarParcelas());
  GravarInformacoesAdicionais(*inf);
  raiz->AppendChild(std::move(inf));
  Document().SetRoot(std::move(raiz));
  return true;
}

TNFSeWClass::TNode TNFSeW_Infisc::GravarId() {
  TNode no = NovoElemento("Id");
  GravarCampos(*no, kIdInfisc, {*NFSe, *this});
  return no;
}

TNFSeWClass::TNode TNFSeW_Infisc::GravarPrestador() {
  const TNFSe& n = *NFSe;
  TNode no = NovoElemento(Versao101() ? "prest" : "emit");
  GravarCampos(*no, kPrestadorInfisc, {n, *this});
  TNode endereco = NovoElemento("end");
  GravarCampos(*endereco, kEnderecoPrestadorInfisc, {.n = n, .w = *this, .endereco = &n.Prestador.Endereco});
  no->AppendChild(std::move(endereco));
  GravarCampos(*no, kPrestadorFimInfisc, {n, *this});
  return no;
}

TNFSeWClass::TNode TNFSeW_Infisc::GravarTomador() {
  const TNFSe& n = *NFSe;
  TNode no = NovoElemento("TomS");
  const std::string& documento = n.Tomador.IdentificacaoTomador.CpfCnpj;
  // Only a document of exactly 11 characters is a CPF; a formatted CPF goes as a CNPJ.
  if (documento.size() == 11)
    no->AppendChild(GerarCampo(tcStr, "#1", "CPF", 1, 11, 1, documento));
  else
    no->AppendChild(GerarCampo(tcStr, "#1", "CNPJ", 1, 14, 1, documento));
  GravarCampos(*no, kTomadorInfisc, {n, *this});
  if (!n.Tomador.Endereco.Endereco.empty()) {
    TNode endereco = NovoElemento("ender");
    GravarCampos(*endereco, kEnderecoTomadorInfisc, {.n = n, .w = *this, .endereco = &n.Tomador.Endereco});
    no->AppendChild(std::move(endereco));
  }
  GravarCampos(*no, kTomadorFimInfisc, {n, *this});
  return no;
}

TNFSeWClass::TNode TNFSeW_Infisc::GravarObra() {
  TNode no = NovoElemento("dadosDaObra");
  GravarCampos(*no, kObraInfisc, {*NFSe, *this});
  return no;
}

TNFSeWClass::TNode TNFSeW_Infisc::GravarTransportadora() {
  TNode no = NovoElemento("transportadora");
  GravarCampos(*no, kTransportadoraInfisc, {*NFSe, *this});
  return no;
}

void TNFSeW_Infisc::GravarItens(dfe::TOrvoXmlNode& AInf) {
  const TNFSe& n = *NFSe;
  const TItemServicoCollection& itens = n.Servico.ItemServico;
  FPdTotBCISS = 0;
  FPdTotISS = 0;
  const bool ibscbs = GerarIBSCBSInfisc(n.IBSCBS);
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& item = *itens.Items(i);
    TNode det = NovoElemento("det");
    det->AppendChild(GerarCampo(tcStr, "#1", "nItem", 1, 2, 1, std::to_string(i + 1)));
    det->AppendChild(GravarServico(item, i + 1));
    if (item.ValorISSST > 0) det->AppendChild(GravarISSST(item));
    if (ibscbs) det->AppendChild(GravarIBSCBS(n.IBSCBS));
    AInf.AppendChild(std::move(det));
  }
  ConferirOcorrencias(itens.Count(), "det");
}

TNFSeWClass::TNode TNFSeW_Infisc::GravarServico(const TItemServicoCollectionItem& AItem, int APosicao) {
  TNode no = NovoElemento("serv");
  GravarCampos(*no, kServicoInfisc, {.n = *NFSe, .w = *this, .item = &AItem, .posicao = APosicao});
  // The total's ISS is the sum of every item, whether its values were written or not.
  FPdTotBCISS += AItem.BaseCalculo;
  FPdTotISS += AItem.ValorISS;
  return no;
}

TNFSeWClass::TNode TNFSeW_Infisc::GravarISSST(const TItemServicoCollectionItem& AItem) {
  TNode no = NovoElemento("ISSST");
  GravarCampos(*no, kISSSTInfisc, {.n = *NFSe, .w = *this, .item = &AItem});
  return no;
}

TNFSeWClass::TNode TNFSeW_Infisc::GravarDespesas() {
  const TNFSe& n = *NFSe;
  TNode no = NovoElemento("despesas");
  for (int i = 0; i < n.Despesa.Count(); ++i) {
    TNode despesa = NovoElemento("despesa");
    GravarCampos(*despesa, kDespesaInfisc, {.n = n, .w = *this, .despesa = n.Despesa.Items(i), .posicao = i + 1});
    no->AppendChild(std::move(despesa));
  }
  ConferirOcorrencias(n.Despesa.Count(), "despesa");
  return no;
}

TNFSeWClass::TNode TNFSeW_Infisc::GravarTotal() {
  const TNFSe& n = *NFSe;
  TNode no = NovoElemento("total");
  GravarCampos(*no, kTotalInfisc, {n, *this});
  if (ComRetencoesInfisc({n, *this})) {
    TNode ret = NovoElemento("Ret");
    GravarCampos(*ret, kRetencoesInfisc, {n, *this});
    no->AppendChild(std::move(ret));
  }
  GravarCampos(*no, kTotalFimInfisc, {n, *this});
  no->AppendChild(GravarISS());
  return no;
}

TNFSeWClass::TNode TNFSeW_Infisc::GravarISS() {
  const TValores& v = NFSe->Servico.Valores;
  TNode no = NovoElemento("ISS");
  const auto campo = [&](const char* tag, double valor) {
    if (TNode c = GerarCampo(tcDe2, "#1", tag, 1, 15, 0, valor)) no->AppendChild(std::move(c));
  };
  switch (v.IssRetido) {
    case TnfseSituacaoTributaria::stNormal:
      campo("vBCISS", FPdTotBCISS);
      campo("vISS", FPdTotISS);
      break;
    case TnfseSituacaoTributaria::stRetencao:
      campo("vBCSTISS", v.ValorServicos);
      campo("vSTISS", v.ValorIssRetido);
      break;
    default: break;
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_Infisc::GravarParcelas() {
  const TNFSe& n = *NFSe;
  const TParcelasCollection& parcelas = n.CondicaoPagamento.Parcelas;
  const char* entrada = Versao101() ? "fat" : "dup";
  TNode no = NovoElemento(Versao101() ? "faturas" : "cobr");
  for (int i = 0; i < parcelas.Count(); ++i) {
    TNode parcela = NovoElemento(entrada);
    GravarCampos(*parcela, kParcelaInfisc, {.n = n, .w = *this, .parcela = parcelas.Items(i), .posicao = i + 1});
    no->AppendChild(std::move(parcela));
  }
  ConferirOcorrencias(parcelas.Count(), entrada);
  return no;
}

void TNFSeW_Infisc::GravarInformacoesAdicionais(dfe::TOrvoXmlNode& AInf) {
  const TNFSe& n = *NFSe;
  const std::string& texto = n.OutrasInformacoes;
  if (!Versao101()) {
    if (rtl::Trim(texto).empty()) return;
    TNode obs = NovoElemento("Observacoes");
    obs->AppendChild(GerarCampo(tcStr, "#1", "xinf", 1, 100, 1, rtl::Utf8Copy(texto, 1, kTamanhoObservacaoInfisc)));
    AInf.AppendChild(std::move(obs));
    return;
  }
  AInf.AppendChild(GerarCampo(tcStr, "#1", "infAdicLT", 1, 100, 1, std::to_string(n.Servico.MunicipioIncidencia)));
  const int tamanho = rtl::Utf8Length(texto);
  for (int inicio = 1; inicio <= tamanho; inicio += kTamanhoInfAdicInfisc)
    AInf.AppendChild(GerarCampo(tcStr, "#1", "infAdic", 1, 100, 1, rtl::Utf8Copy(texto, inicio, kTamanhoInfAdicInfisc)));
  AInf.AppendChild(GerarCampo(tcStr, "#1", "infAdicAT", 1, 1, 1, n.infAdicAT == TnfseSimNao::snSim ? "1" : "0"));
}

}  // namespace orvo::nfse
