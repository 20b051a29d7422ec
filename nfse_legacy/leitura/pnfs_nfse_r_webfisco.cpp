// The WebFisco reader. WebFisco's RPS is the flat record "EnvNfe" of short field names; the city
// answers a note with a flat element of its own ("nfe..." of the note, "emitente..." of the issuer,
// "destinatario..." of the taker, "okk" its status). The note kept is an "Nfse" of what the city
// answered followed by the "EnvNfe" sent (its access data left out): what the city gave is read
// first, the RPS fills the taker, the service and the values the answer left out.
#include "nfse_legacy/leitura/pnfs_nfse_r_webfisco.h"

#include <regex>
#include <string>

#include "foundation/util_strings.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_comum.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

struct TCamposWebFisco {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::Trim(rtl::VarToStr(l.rCampo(tcStr, tag))); }
  Currency De2(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  double Dbl(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe4, tag); }
  bool Grupo(const char* tag, int n) const { return !l.rExtrai(n, tag).empty(); }
};

// The text without WebFisco's element types (xsi:type="xsd:string"): a field is read by its bare
// tag.
std::string SemTiposWebFisco(const std::string& texto) {
  static const std::regex tipo(R"( (?:xsi:)?type="[^"]*")");
  return std::regex_replace(texto, tipo, "");
}

// Fills from the city's answer only what it carries, leaving the RPS's values otherwise.
void SeHouverWebFisco(std::string& campo, const std::string& valor) {
  if (!valor.empty()) campo = valor;
}

}  // namespace

bool LerDataHoraWebFisco(const std::string& data, const std::string& hora, rtl::TDateTime& valor) {
  static const std::regex iso("([0-9]{4})-([0-9]{2})-([0-9]{2})");
  static const std::regex br("([0-9]{2})/([0-9]{2})/([0-9]{4})");
  static const std::regex horario("([0-9]{2}):([0-9]{2})(:([0-9]{2}))?");
  const std::string d = rtl::Trim(data), h = rtl::Trim(hora);
  std::smatch m;
  int ano = 0, mes = 0, dia = 0;
  if (std::regex_match(d, m, iso)) {
    ano = std::stoi(m[1].str());
    mes = std::stoi(m[2].str());
    dia = std::stoi(m[3].str());
  } else if (std::regex_match(d, m, br)) {
    dia = std::stoi(m[1].str());
    mes = std::stoi(m[2].str());
    ano = std::stoi(m[3].str());
  } else {
    return false;
  }
  rtl::TDateTime dia_da_nota = 0, hora_da_nota = 0;
  if (ano <= 1900 || !rtl::TryEncodeDate(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes),
                                         static_cast<uint16_t>(dia), dia_da_nota))
    return false;
  if (!h.empty()) {
    if (!std::regex_match(h, m, horario) ||
        !rtl::TryEncodeTime(static_cast<uint16_t>(std::stoi(m[1].str())), static_cast<uint16_t>(std::stoi(m[2].str())),
                            static_cast<uint16_t>(m[4].matched ? std::stoi(m[4].str()) : 0), 0, hora_da_nota))
      return false;
  }
  valor = dia_da_nota + hora_da_nota;
  return true;
}

bool TNFSeR::LerNfseLayoutWebFisco() {
  dfe::TLeitor& l = Leitor;
  const TCamposWebFisco c{l};
  l.Arquivo = SemTiposWebFisco(l.Arquivo);
  l.Grupo = l.Arquivo;
  // The RPS sent first: what the city's answer names goes over it.
  const bool com_rps = c.Grupo("EnvNfe", 1);
  if (com_rps) LerRpsLayoutWebFisco();
  l.Grupo = l.Arquivo;
  if (!c.Grupo("Nfse", 1)) return false;
  NFSe.Numero = c.Str("nfenumero");
  rtl::TDateTime emissao = 0;
  if (LerDataHoraWebFisco(c.Str("nfedata"), c.Str("nfehora"), emissao)) NFSe.DataEmissao = emissao;
  NFSe.CodigoVerificacao = c.Str("nfeautenticacao");
  NFSe.InfID.ID = c.Str("nfecontrole");
  if (rtl::Utf8UpperCase(c.Str("nfestatus")) == "SIM") {
    NFSe.Cancelada = snSim;
    NFSe.Status = srCancelado;
  }
  SeHouverWebFisco(NFSe.PrestadorServico.IdentificacaoPrestador.Cnpj, c.Str("emitentecnpj"));
  SeHouverWebFisco(NFSe.IdentificacaoRps.Numero, c.Str("nfenumerorps"));
  NFSe.Link = foundation::SubstituirTextoRapido(c.Str("nfelink"), "&amp;", "&");
  NFSe.MotivoCancelamento = c.Str("nfeobservacoes");
  TDadosTomador& t = NFSe.Tomador;
  SeHouverWebFisco(t.RazaoSocial, c.Str("destinatariorsocial"));
  SeHouverWebFisco(t.IdentificacaoTomador.CpfCnpj, c.Str("destinatariocnpj"));
  SeHouverWebFisco(t.IdentificacaoTomador.InscricaoEstadual, c.Str("destinatarioinscest"));
  SeHouverWebFisco(t.IdentificacaoTomador.InscricaoMunicipal, c.Str("destinatarioinscmun"));
  SeHouverWebFisco(t.Endereco.Endereco, c.Str("destinatarioendereco"));
  SeHouverWebFisco(t.Endereco.Numero, c.Str("destinatarionumero"));
  SeHouverWebFisco(t.Endereco.Complemento, c.Str("destinatariocomplemento"));
  SeHouverWebFisco(t.Endereco.Bairro, c.Str("destinatariobairro"));
  SeHouverWebFisco(t.Endereco.xMunicipio, c.Str("destinatariocidade"));
  SeHouverWebFisco(t.Endereco.UF, c.Str("destinatarioestado"));
  SeHouverWebFisco(t.Endereco.CEP, c.Str("destinatariocep"));
  // The values the city answered, where it answered them.
  TValores& v = NFSe.Servico.Valores;
  Currency servicos = c.De2("nfevalor");
  if (servicos == Currency(0)) servicos = c.De2("nfevaltributavel");
  if (servicos != Currency(0)) {
    v.ValorServicos = servicos;
    v.ValorIss = c.De2("nfevaliss");
    v.ValorIssRetido = c.De2("nfevalissretido");
    v.DescontoIncondicionado = c.De2("nfevaldescincondicional");
    v.DescontoCondicionado = c.De2("nfevaldescoutros");
    v.ValorPis = c.De2("nfevalpis");
    v.ValorCofins = c.De2("nfevalcofins");
    v.ValorCsll = c.De2("nfevalcsll");
    v.ValorInss = c.De2("nfevalinss");
    v.ValorIr = c.De2("nfevalirrf");
    v.BaseCalculo = v.ValorServicos - v.DescontoIncondicionado;
    v.ValorLiquidoNfse = leitura::ValorLiquidoCalculado(v);
  }
  SeHouverWebFisco(NFSe.Servico.Discriminacao, c.Str("nfedescricaoservicos"));
  return com_rps || !NFSe.Numero.empty();
}

bool TNFSeR::LerRpsLayoutWebFisco() {
  dfe::TLeitor& l = Leitor;
  const TCamposWebFisco c{l};
  l.Arquivo = SemTiposWebFisco(l.Arquivo);
  if (!c.Grupo("EnvNfe", 1)) return false;
  NFSe.Prestador.Cnpj = c.Str("usr");
  NFSe.PrestadorServico.IdentificacaoPrestador.Cnpj = foundation::FiltrarDigitos(NFSe.Prestador.Cnpj);
  NFSe.IdentificacaoRps.Numero = c.Str("ctr");
  TDadosTomador& t = NFSe.Tomador;
  t.IdentificacaoTomador.CpfCnpj = c.Str("cnpj");
  t.RazaoSocial = c.Str("cnpjn");
  t.IdentificacaoTomador.InscricaoEstadual = c.Str("ie");
  t.IdentificacaoTomador.InscricaoMunicipal = c.Str("im");
  t.Endereco.Endereco = c.Str("lgr");
  t.Endereco.Numero = c.Str("num");
  t.Endereco.Complemento = c.Str("cpl");
  t.Endereco.Bairro = c.Str("bai");
  t.Endereco.xMunicipio = c.Str("cid");
  t.Endereco.UF = c.Str("est");
  t.Endereco.CEP = c.Str("cep");
  t.Contato.Telefone = c.Str("fon");
  t.Contato.Email = c.Str("mail");
  // The RPS's date ("dd/mm/aaaa"): the note's until the city's answer names its own.
  rtl::TDateTime data = 0;
  if (LerDataHoraWebFisco(c.Str("dat"), "", data)) {
    NFSe.DataEmissaoRps = data;
    NFSe.DataEmissao = data;
  }
  TDadosServico& s = NFSe.Servico;
  s.ItemListaServico = c.Str("item1");
  // "0000": taxed where the provider is; else the municipality of the service.
  const std::string local = c.Str("loc");
  if (local != "0000") s.CodigoMunicipio = local;
  s.Discriminacao = c.Str("txt");
  TValores& v = s.Valores;
  v.Aliquota = c.Dbl("aliq1");
  v.ValorServicos = c.De2("val");
  v.ValorIss = c.De2("iss");
  v.ValorIssRetido = c.De2("issret");
  v.IssRetido = c.Str("ret") == "SIM" ? stRetencao : stNormal;
  v.DescontoIncondicionado = c.De2("desci");
  v.DescontoCondicionado = c.De2("desco");
  v.ValorInss = c.De2("inss");
  v.ValorPis = c.De2("pis");
  v.ValorCofins = c.De2("cofins");
  v.BaseCalculo = v.ValorServicos - v.DescontoIncondicionado;
  v.ValorLiquidoNfse = leitura::ValorLiquidoCalculado(v);
  NFSe.Prestador.ValorReceitaBruta = c.De2("sssrecbr");
  if (s.Discriminacao.empty()) return true;
  TItemServicoCollectionItem& item = *s.ItemServico.New();
  item.Descricao = s.Discriminacao;
  item.ValorUnitario = c.De2("val1");
  item.Quantidade = 1;
  item.ValorTotal = item.ValorUnitario;
  return true;
}

}  // namespace orvo::nfse_legacy
