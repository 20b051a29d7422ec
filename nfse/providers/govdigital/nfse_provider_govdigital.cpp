// nfse/providers/govdigital/nfse_provider_govdigital.cpp — GovDigital's settings, RPS groups,
// cancellation and client.
#include "nfse/providers/govdigital/nfse_provider_govdigital.h"

#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

using enum TOrvoTipoCampo;

// Country code of Brazil in the BACEN table.
constexpr int32_t kBrasilGovDigital = 1058;

bool NoBrasilGovDigital(const TNFSeW_ABRASFv2& AEscritor) {
  return AEscritor.NFSe->Servico.CodigoPais == kBrasilGovDigital;
}
// PIS or COFINS charged: the values group names its situation.
bool PisCofinsGovDigital(const TNFSeW_ABRASFv2& AEscritor) {
  const TValores& v = AEscritor.NFSe->Servico.Valores;
  return !(v.ValorPis <= 0 && v.ValorCofins <= 0);
}
std::string CSTPisCofinsGovDigital(const TNFSeW_ABRASFv2& AEscritor) {
  return rtl::Trim(CSTPisParaStr(AEscritor.NFSe->Servico.Valores.CSTPis));
}

// The reply: the Body's content, the escaped answer decoded, then the line breaks and prefixes
// cleaned and the declaration taken out.
constexpr TPassoLimpeza kLimpezaGovDigital[] = {
    {TTipoPassoLimpeza::ConteudoBody},         {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas}, {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::TirarPrologo},
};

const TTabelaAbrasf2& ClienteGovDigital() {
  static const TTabelaAbrasf2 tabela(OperacoesAbrasf2(), kLimpezaGovDigital);
  return tabela;
}

// Both versions send the cancellation code as "CodigoCancelamento", the element GovDigital's
// schemas have ("CMotivo" is none of theirs), and 2.01 names the reason "XMotivo" (2.00 sends none).
constexpr TAjustePedido kAjustesGovDigital[] = {
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Renomear, "MotivoCancelamento", {}, "XMotivo"},
};

}  // namespace

// ---- Writers ----------------------------------------------------------------------------------------

void AjustarEscritaGovDigital200(TNFSeW_ABRASFv2& w) {
  w.GerarAtividadeEventoAposConstrucaoCivil = false;
  w.GerarAtividadeEventoAposIncentivoFiscal = true;
  w.DivAliq100 = !w.Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  w.NrOcorrCodigoNBS = -1;
  using W = TNFSeW_ABRASFv2;
  // The place and country of the service go as the ABRASF "CodigoMunicipio" and "CodigoPais":
  // GovDigital's schemas have no "MunicipioPrestacao" nor "PaisPrestacao".
  w.CamposServico.Acrescentar({.Chave = "CodigoNBS", .Tag = "CodigoNBS", .Id = "#1", .Max = 9,
                               .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.CodigoNBS; },
                               .Descricao = "Codigo NBS"});
  w.CamposServico.Acrescentar({.Chave = "CIndOp", .Tag = "CIndOp", .Id = "#1", .Min = 6, .Max = 6,
                               .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.INDOP; },
                               .Descricao = "Indicador da Operacao"});
  w.CamposServico.Acrescentar({.Chave = "CClassTribReg", .Tag = "CClassTribReg", .Id = "#1", .Min = 6, .Max = 6,
                               .OcorrenciaDe = [](const W& e) -> int16_t { return NoBrasilGovDigital(e) ? 0 : -1; },
                               .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.cClassTrib; },
                               .Descricao = "Classificacao Tributaria"});
  w.CamposValores.Acrescentar({.Chave = "CST", .Tag = "CST", .Id = "#1", .Min = 2, .Max = 2,
                               .OcorrenciaDe = [](const W& e) -> int16_t { return PisCofinsGovDigital(e) ? 0 : -1; },
                               .Valor = [](W& e) -> rtl::Variant { return CSTPisCofinsGovDigital(e); },
                               .Descricao = "CST do PIS/COFINS"});
  w.CamposValores.Acrescentar({.Chave = "TpRetPisCofins", .Tag = "TpRetPisCofins", .Id = "#1", .Max = 1,
                               .OcorrenciaDe = [](const W& e) -> int16_t {
                                 if (!PisCofinsGovDigital(e)) return -1;
                                 int32_t codigo = 0;
                                 if (!rtl::TryStrToInt(CSTPisCofinsGovDigital(e), codigo)) codigo = 0;
                                 return codigo != 0 && codigo != 8 && codigo != 9 ? 0 : -1;
                               },
                               .Valor = [](W& e) -> rtl::Variant {
                                 return tpRetPisCofinsParaStr(e.NFSe->Servico.Valores.tpRetPisCofins);
                               },
                               .Descricao = "Tipo de Retencao do PIS/COFINS"});
}

namespace {

TNFSeWClass::TNode GravarEndExtEventoGovDigital201(TNFSeW_ABRASFv2& w) {
  const TEndereco& e = w.NFSe->Servico.Evento.Endereco;
  TNFSeWClass::TNode no = w.NovoElemento("EndExt");
  no->AppendChild(w.GerarCampo(tcStr, "#1", "CodigoEndPost", 1, 11, 1, e.CEP, "Codigo de Enderecamento Postal"));
  no->AppendChild(w.GerarCampo(tcStr, "#1", "CidadeExterior", 1, 60, 1, e.xMunicipio, "Cidade no Exterior"));
  no->AppendChild(w.GerarCampo(tcStr, "#1", "EstProvRegExterior", 1, 60, 1, e.UF, "Estado no Exterior"));
  return no;
}

TNFSeWClass::TNode GravarEnderecoEventoGovDigital201(TNFSeW_ABRASFv2& w) {
  const TEndereco& e = w.NFSe->Servico.Evento.Endereco;
  TNFSeWClass::TNode no = w.NovoElemento("Endereco");
  no->AppendChild(w.GerarCampo(tcStr, "#1", "Endereco", 1, 255, 1, e.Endereco, "Endereco"));
  no->AppendChild(w.GerarCampo(tcStr, "#1", "Numero", 1, 60, 1, e.Numero, "Numero"));
  no->AppendChild(w.GerarCampo(tcStr, "#1", "Complemento", 1, 60, 0, e.Complemento, "Complemento"));
  no->AppendChild(w.GerarCampo(tcStr, "#1", "Bairro", 1, 60, 1, e.Bairro, "Bairro"));
  no->AppendChild(w.GerarCampo(tcStr, "#1", "CodigoMunicipio", 1, 7, 1, e.CodigoMunicipio, "Codigo do Municipio"));
  no->AppendChild(w.GerarCampo(tcStr, "#1", "Uf", 1, 60, 1, e.UF, "UF"));
  no->AppendChild(w.GerarCampo(tcStr, "#1", "CodigoPais", 1, 4, 1, std::to_string(e.CodigoPais), "Codigo do Pais"));
  if (!e.UF.empty())
    no->AppendChild(GravarEndExtEventoGovDigital201(w));
  else
    no->AppendChild(w.GerarCampo(tcStr, "#1", "Cep", 8, 8, 1, e.CEP, "CEP"));
  return no;
}

TNFSeWClass::TNode GravarEventoGovDigital201(TNFSeW_ABRASFv2& w) {
  const TEvento& ev = w.NFSe->Servico.Evento;
  if (ev.xNome.empty()) return nullptr;
  TNFSeWClass::TNode no = w.NovoElemento("AtvEvento");
  no->AppendChild(w.GerarCampo(tcStr, "#1", "Nome", 1, 255, 1, ev.xNome, "Nome do Evento"));
  no->AppendChild(w.GerarCampo(tcDat, "#1", "DataInicio", 10, 10, 1, rtl::VarFromDateTime(ev.dtIni), "Inicio"));
  no->AppendChild(w.GerarCampo(tcDat, "#1", "DataFim", 10, 10, 1, rtl::VarFromDateTime(ev.dtFim), "Fim"));
  if (!ev.idAtvEvt.empty())
    no->AppendChild(w.GerarCampo(tcStr, "#1", "IdAtvEv", 1, 30, 1, ev.idAtvEvt, "Identificacao da Atividade"));
  else
    no->AppendChild(GravarEnderecoEventoGovDigital201(w));
  return no;
}

}  // namespace

void AjustarEscritaGovDigital201(TNFSeW_ABRASFv2& w) {
  AjustarEscritaGovDigital200(w);
  w.EventoDaCidade = &GravarEventoGovDigital201;
}

// ---- Client -----------------------------------------------------------------------------------------

const TTabelaCliente& TabelaGovDigital(TOrvoNFSeX&) { return ClienteGovDigital().Tabela(); }
std::string DeclaracaoGovDigital(TOrvoNFSeX&, TMetodo) { return ClienteGovDigital().Declaracao(); }

// ---- Providers --------------------------------------------------------------------------------------

namespace {

void ConfigurarGovDigital(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.CancPreencherMotivo = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

// 2.00's cancellation without a reason: GovDigital's published 2.00 schema has no element for it.
void ConfigurarGovDigital200(TOrvoNFSeProviderABRASFv2& p) {
  ConfigurarGovDigital(p);
  p.ConfigGeral().CancPreencherMotivo = false;
}

}  // namespace

const TOrvoNFSeProviderGovDigital200::TLinha kLinhaGovDigital200{
    .Configurar = &ConfigurarGovDigital200,
    .AjustarEscrita = &AjustarEscritaGovDigital200,
    .CriarCliente = &CriarClienteDaTabela<&TabelaGovDigital, &DeclaracaoGovDigital, TOrvoNFSeProviderABRASFv2>,
    .AjustesPedido = kAjustesGovDigital,
};

const TOrvoNFSeProviderGovDigital200::TLinha kLinhaGovDigital201{
    .Configurar = &ConfigurarGovDigital,
    .AjustarEscrita = &AjustarEscritaGovDigital201,
    .CriarCliente = &CriarClienteDaTabela<&TabelaGovDigital, &DeclaracaoGovDigital, TOrvoNFSeProviderABRASFv2>,
    .AjustesPedido = kAjustesGovDigital,
};

}  // namespace orvo::nfse
