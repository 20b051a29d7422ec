// monitor/nfse/ini_nfse_anterior.cpp — the RPS and consult forms read into the older NFS-e
// component.
#include "monitor/nfse/ini_nfse_anterior.h"

#include "monitor/nfse/formulario_ini_nfse.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

namespace pnfs = orvo::nfse_legacy;

// The ISS rate the RPS takes when the form gives none.
constexpr double kAliquotaPadraoRpsAnterior = 4;

// The issuer and its city-hall login, as both forms give them.
void LerEmitenteAnterior(const FormularioIniNFSe& f, pnfs::TGeralConfNFSe& geral) {
  pnfs::TEmitenteConfNFSe& emitente = geral.Emitente;
  emitente.CNPJ = f.Texto("pre", "Cnpj");
  emitente.InscMun = f.Texto("pre", "IM");
  emitente.RazSocial = f.Texto("pre", "Razao");
  emitente.WebUser = geral.UserWeb = f.Texto("ide", "UsuarioWeb");
  emitente.WebSenha = geral.SenhaWeb = f.Texto("ide", "SenhaWeb");
}

pnfs::TnfseSimNao SimNaoAnterior(const FormularioIniNFSe& f, const char* chave) {
  return f.Inteiro("ide", chave, 1) == 1 ? pnfs::snSim : pnfs::snNao;
}

void LerIdentificacaoRpsAnterior(const FormularioIniNFSe& f, pnfs::TNFSe& n) {
  n.IdentificacaoRps.Numero = std::to_string(f.Inteiro("ide", "Numero", 0));
  n.IdentificacaoRps.Serie = f.Texto("ide", "Serie");
  n.IdentificacaoRps.Tipo = pnfs::trRPS;
  const orvo::rtl::TDateTime agora = orvo::rtl::Now();
  n.DataEmissao = agora;
  n.DataEmissaoRps = agora;

  const int32_t regime = f.Inteiro("ide", "RegimeTributario", 0);
  const bool simples = f.Inteiro("ide", "SimplesNacional", 1) == 1;
  switch (regime) {
    case 0: n.RegimeEspecialTributacao = simples ? pnfs::retMicroempresarioEmpresaPP : pnfs::retNenhum; break;
    case 1: n.RegimeEspecialTributacao = pnfs::retMicroempresaMunicipal; break;
    case 3: n.RegimeEspecialTributacao = pnfs::retNenhum; break;
    default: n.RegimeEspecialTributacao = pnfs::retEstimativa; break;
  }
  n.OptanteSimplesNacional = simples ? pnfs::snSim : pnfs::snNao;
  n.IncentivadorCultural = SimNaoAnterior(f, "IncentivadorCultural");
  n.Producao = SimNaoAnterior(f, "Producao");
  n.Status = f.Inteiro("ide", "Status", 1) == 1 ? pnfs::srNormal : pnfs::srCancelado;
  n.OutrasInformacoes = f.Texto("ide", "OutrasInformacoes");
}

// The address of a party as the form writes it, in Brazil.
void LerEnderecoAnterior(const FormularioIniNFSe& f, const char* secao, pnfs::TEndereco& e) {
  e.Endereco = f.Texto(secao, "Ender");
  e.Numero = f.Texto(secao, "Numero");
  e.Complemento = f.Texto(secao, "Compl");
  e.Bairro = f.Texto(secao, "Bairro");
  e.CodigoMunicipio = f.Texto(secao, "CodMun");
  e.UF = f.Texto(secao, "UF");
  e.CEP = f.Texto(secao, "CEP");
  e.xPais = "BRASIL";
}

void LerPartesAnterior(const FormularioIniNFSe& f, pnfs::TNFSe& n) {
  n.PrestadorServico.NomeFantasia = f.Texto("pre", "Fantasia");
  n.PrestadorServico.RazaoSocial = f.Texto("pre", "Razao");
  n.Prestador.Cnpj = f.Texto("pre", "Cnpj");
  n.Prestador.InscricaoMunicipal = f.Texto("pre", "IM");
  LerEnderecoAnterior(f, "pre", n.PrestadorServico.Endereco);
  n.PrestadorServico.Contato.Telefone = f.Texto("pre", "Fone");
  n.PrestadorServico.Contato.Email = f.Texto("pre", "Email");
  // Rio de Janeiro's IBGE code, whatever the form's state.
  n.Prestador.cUF = 33;

  n.Tomador.RazaoSocial = f.Texto("tom", "Razao");
  n.Tomador.IdentificacaoTomador.CpfCnpj = f.Texto("tom", "CnpjCpf");
  n.Tomador.IdentificacaoTomador.InscricaoEstadual = f.Texto("tom", "IE");
  n.Tomador.IdentificacaoTomador.InscricaoMunicipal = f.Texto("tom", "IM");
  LerEnderecoAnterior(f, "tom", n.Tomador.Endereco);
  n.Tomador.Contato.Telefone = f.Texto("tom", "Fone");
  n.Tomador.Contato.Email = f.Texto("tom", "Email");
}

void LerServicoAnterior(const FormularioIniNFSe& f, pnfs::TNFSe& n) {
  pnfs::TDadosServico& s = n.Servico;
  const std::string discriminacao = f.Texto("ser", "Discriminacao");
  s.ItemListaServico = orvo::rtl::Trim(f.Texto("ser", "ItemListaServico"));
  s.CodigoTributacaoMunicipio = orvo::rtl::Trim(f.Texto("ser", "CodTribMun"));
  s.Discriminacao = orvo::rtl::Trim(discriminacao);
  // The service's CNAE, where the city's layout asks for one (empty when the form gives none).
  s.CodigoCnae = orvo::rtl::Trim(f.Texto("ser", "CodigoCnae"));
  s.CodigoMunicipio = f.Texto("ser", "CodMun");
  // The ISS rate where the ISS is above 0: the form's, 4 when it gives none.
  const auto aliquota = [&f](pnfs::Currency iss) {
    return iss > pnfs::Currency(0) ? f.Decimal("ser", "Aliquota", kAliquotaPadraoRpsAnterior) : 0.0;
  };

  pnfs::TItemServicoCollectionItem& item = *s.ItemServico.New();
  item.Descricao = discriminacao;
  item.Quantidade = 1;
  item.ValorUnitario = f.Decimal("ser", "BaseCalculo");
  item.ValorTotal = item.ValorUnitario;
  item.BaseCalculo = item.ValorUnitario;
  item.ValorIss = f.Decimal("ser", "ValorIss");
  item.Aliquota = aliquota(item.ValorIss);
  item.Tributavel = pnfs::snSim;
  // Present but not an integer raises the conversion error.
  s.MunicipioIncidencia = orvo::rtl::StrToInt(f.Texto("ser", "CodMun", "0"));

  pnfs::TValores& v = s.Valores;
  v.ValorServicos = f.Decimal("ser", "ValorServicos");
  v.ValorDeducoes = f.Decimal("ser", "ValorDeducoes");
  v.AliquotaPis = f.Decimal("ser", "AliquotaPis");
  v.ValorPis = f.Decimal("ser", "ValorPis");
  v.AliquotaCofins = f.Decimal("ser", "AliquotaCofins");
  v.ValorCofins = f.Decimal("ser", "ValorCofins");
  v.AliquotaInss = f.Decimal("ser", "AliquotaInss");
  v.ValorInss = f.Decimal("ser", "ValorInss");
  v.AliquotaIr = f.Decimal("ser", "AliquotaIr");
  v.ValorIr = f.Decimal("ser", "ValorIr");
  v.AliquotaCsll = f.Decimal("ser", "AliquotaCsll");
  v.ValorCsll = f.Decimal("ser", "ValorCsll");
  const pnfs::Currency retido = f.Decimal("ser", "ValorIssRetido");
  if (retido > pnfs::Currency(0)) {
    v.IssRetido = pnfs::stRetencao;
    v.ValorIssRetido = retido;
  } else {
    v.IssRetido = pnfs::stNormal;
    v.ValorIssRetido = 0;
  }
  s.ResponsavelRetencao = pnfs::ptTomador;
  v.OutrasRetencoes = f.Decimal("ser", "OutrasRetencoes");
  v.DescontoIncondicionado = f.Decimal("ser", "DescontoIncondicionado");
  v.DescontoCondicionado = f.Decimal("ser", "DescontoCondicionado");
  v.BaseCalculo = f.Decimal("ser", "BaseCalculo");
  v.ValorIss = f.Decimal("ser", "ValorIss");
  v.Aliquota = aliquota(v.ValorIss);
  // On the stored four-decimal values, so the net value is exactly what the RPS carries.
  v.ValorLiquidoNfse = v.ValorServicos - v.ValorPis - v.ValorCofins - v.ValorInss - v.ValorIr - v.ValorCsll -
                       v.OutrasRetencoes - v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;
}

}  // namespace

void LerIniNFSe(orvo::nfse_legacy::TOrvoNFSe& nfse, const std::string& Texto, const std::string& NumeroLote) {
  const FormularioIniNFSe formulario(Texto);
  pnfs::TNotasFiscais& notas = nfse.NotasFiscais();
  notas.Clear();
  notas.NumeroLote = NumeroLote;
  notas.Transacao = true;
  pnfs::TNFSe& n = notas.Add().NFSe();
  LerIdentificacaoRpsAnterior(formulario, n);
  LerEmitenteAnterior(formulario, nfse.Configuracoes().Geral());
  LerPartesAnterior(formulario, n);
  // The form has no access key: the provider's is the settings' ([NFSe] WSChaveAcesso), which the
  // layouts that send one with the RPS (Agili) take from the note.
  n.Prestador.ChaveAcesso = nfse.Configuracoes().Geral().Emitente.WebChaveAcesso;
  LerServicoAnterior(formulario, n);
}

void LerIniConsultaNFSe(orvo::nfse_legacy::TOrvoNFSe& nfse, const std::string& Texto) {
  const FormularioIniNFSe formulario(Texto);
  nfse.NotasFiscais().Clear();
  LerEmitenteAnterior(formulario, nfse.Configuracoes().Geral());
}

}  // namespace orvo::monitor
