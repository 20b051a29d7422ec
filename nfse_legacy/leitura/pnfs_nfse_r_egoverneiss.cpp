// The e-Governe ISS reader: the city answers a note with its number, authenticator and link only,
// so the note kept is an "Nfse" of those (and the time the answer came), the provider of the RPS
// sent, then the "NotaFiscal" sent, whose flat fields are the service's values, the place of the service and the
// taker, its additional information the description of the service. The base is the service's less its deduction and the ISS the base at the note's rate,
// which the layout leaves to the city.
#include <string>

#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_comum.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

struct TCamposEGoverne {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
  Currency De2(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  bool Grupo(const char* tag, int n) const { return !l.rExtrai(n, tag).empty(); }
};

}  // namespace

bool TNFSeR::LerNfseLayoutEGoverneISS() {
  dfe::TLeitor& l = Leitor;
  const TCamposEGoverne c{l};
  l.Grupo = l.Arquivo;
  // What the city gave: the header read its number and time.
  if (!c.Grupo("Nfse", 1)) return false;
  NFSe.Autenticador = c.Str("Autenticador");
  NFSe.CodigoVerificacao = NFSe.Autenticador;
  NFSe.Link = c.Str("Link");
  // The provider of the RPS sent, which the program keeps beside the city's fields: the layout
  // names the provider by its access key alone.
  if (c.Grupo("Prestador", 2)) {
    TDadosPrestador& p = NFSe.PrestadorServico;
    p.IdentificacaoPrestador.Cnpj = c.Str("CNPJ");
    p.IdentificacaoPrestador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
    NFSe.Prestador.Cnpj = p.IdentificacaoPrestador.Cnpj;
    NFSe.Prestador.InscricaoMunicipal = p.IdentificacaoPrestador.InscricaoMunicipal;
    p.RazaoSocial = c.Str("RazaoSocial");
    p.NomeFantasia = c.Str("NomeFantasia");
    p.Contato.Telefone = c.Str("Telefone");
    p.Contato.Email = c.Str("Email");
  }
  // The note sent.
  if (!c.Grupo("NotaFiscal", 2)) return false;
  NFSe.IdentificacaoRps.Numero = c.Str("NumeroRecibo");
  NFSe.Producao = c.Str("Homologacao") == "true" ? snNao : snSim;
  // The note's one free text, which is also what it says of the service: the layout has no
  // description of its own.
  NFSe.OutrasInformacoes = c.Str("InformacoesAdicionais");
  NFSe.Servico.Discriminacao = NFSe.OutrasInformacoes;
  NFSe.Servico.CodigoTributacaoMunicipio = c.Str("Atividade");
  TValores& v = NFSe.Servico.Valores;
  v.Aliquota = leitura::DecimalDaLeitura(l, tcDe4, "Aliquota");
  v.ValorServicos = c.De2("Valor");
  v.ValorDeducoes = c.De2("ValorDeducao");
  v.ValorPis = c.De2("ValorPisPasep");
  v.ValorCofins = c.De2("ValorCOFINS");
  v.ValorInss = c.De2("ValorINSS");
  v.ValorIr = c.De2("ValorIR");
  v.ValorCsll = c.De2("ValorCSLL");
  v.OutrasRetencoes = c.De2("ValorOutrosImpostos");
  v.IssRetido = c.Str("SubstituicaoTributaria") == "true" ? stRetencao : stNormal;
  v.BaseCalculo = v.ValorServicos - v.ValorDeducoes;
  v.ValorIss = v.BaseCalculo.ToDouble() * v.Aliquota / 100.0;
  v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : Currency();
  v.ValorLiquidoNfse = leitura::ValorLiquidoCalculado(v);
  TEndereco& local = NFSe.PrestadorServico.Endereco;
  local.Endereco = c.Str("EnderecoPrestacaoServico");
  local.CEP = c.Str("CEPPrestacaoServico");
  local.xMunicipio = c.Str("CidadePrestacaoServico");
  local.UF = c.Str("EstadoPrestacaoServico");

  if (c.Grupo("Tomador", 3)) {
    TDadosTomador& t = NFSe.Tomador;
    t.IdentificacaoTomador.CpfCnpj = c.Str("CNPJ");
    if (t.IdentificacaoTomador.CpfCnpj.empty()) t.IdentificacaoTomador.CpfCnpj = c.Str("CPF");
    t.IdentificacaoTomador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
    t.RazaoSocial = c.Str("Nome");
    t.Contato.Email = c.Str("Email");
    t.Contato.Telefone = c.Str("DDD") + c.Str("Telefone");
    if (c.Grupo("Endereco", 4)) {
      TEndereco& e = t.Endereco;
      e.Bairro = c.Str("Bairro");
      e.CEP = c.Str("CEP");
      e.xMunicipio = c.Str("Cidade");
      e.Complemento = c.Str("Complemento");
      e.UF = c.Str("Estado");
      e.Endereco = c.Str("Logradouro");
      e.Numero = c.Str("Numero");
      e.xPais = c.Str("Pais");
      e.TipoLogradouro = c.Str("TipoLogradouro");
    }
  }
  return true;
}

}  // namespace orvo::nfse_legacy
