// nfse/nfse_provedores_sem_esquema.cpp — the provider-versions whose requests no published schema takes.
#include "nfse/nfse_provedores_sem_esquema.h"

#include "nfse/nfse_funcoes.h"

namespace orvo::nfse {

namespace {

constexpr TProvedorSemEsquemaNFSe kSemEsquema[] = {
    {"DataSmart 2.02", "a DataSmart não publica schema, e o modelo ABRASF 2.02 não aceita o elemento OutrasInformacoes na declaração"},
    {"Digifred 2.00", "a Digifred não publica schema, e os modelos ABRASF 2.0x não aceitam data e hora em DataEmissao e Competencia"},
    {"Etherium 2.04", "a Etherium não publica o schema da versão 2.04, e o modelo ABRASF 2.04 não aceita o grupo IBSCBS que fecha a declaração"},
    {"Futurize 2.02", "a Futurize não publica schema, e o modelo ABRASF 2.02 não aceita o seu grupo de serviço (cTribNac no lugar de ItemListaServico)"},
    {"geNFe 1.00", "o geNFe não publica schema, e o modelo ABRASF 1.00 não aceita o elemento Signature na consulta da situação do lote"},
    {"Horus 1.00", "o Horus não publica schema, e o modelo ABRASF 1.00 não declara o namespace ABRASF 2.0x em que as mensagens são escritas"},
    {"Infisc 1.00", "o schema publicado da Infisc exige o elemento mod (o modelo da nota), para o qual nem o leiaute nem o schema dão um valor, e não aceita o elemento fone nos grupos do prestador e do tomador"},
    {"Infisc 1.01", "os schemas publicados da Infisc 1.1 exigem o elemento mod (o modelo da nota), para o qual nem o leiaute nem os schemas dão um valor, e não aceitam o elemento ambienteEmi"},
    {"Infisc 2.01", "a Infisc não publica o schema da versão 2.01, e o modelo ABRASF 2.01 não aceita mensagens sem namespace"},
    {"Infisc 2.03", "a Infisc não publica o schema da versão 2.03, e o modelo ABRASF 2.03 não declara o namespace http://nfse.abrasf.org.br das mensagens"},
    {"ISSDigital 2.00", "o ISSDigital não publica schema, e nenhum modelo ABRASF aceita os elementos Senha e FraseSecreta no Prestador"},
    {"ISSIntel 1.00", "o ISSIntel não publica schema, e o modelo ABRASF 1.00 não declara o namespace ABRASF 2.0x em que as mensagens são escritas"},
    {"ISSLencois 1.00", "o schema NotaFiscal-Geracao.xsd do ISSLencois não é publicado"},
    {"Kalana 1.00", "o Kalana não publica schema, e o modelo ABRASF 1.00 não aceita o atributo Id (ele tem id)"},
    {"Libre 2.04", "a Libre não publica schema, e o modelo ABRASF 2.04 não declara o namespace http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd do lote"},
    {"Mitra 2.00", "o schema rps_importacao_manual.xsd da Mitra não é publicado"},
    {"NotaInteligente 2.00", "a NotaInteligente não publica schema, e nenhum modelo ABRASF aceita o TomadorServico com o CpfCnpj do emitente direto no LoteRps"},
    {"SafeWeb 2.00", "a SafeWeb não publica schema, e nenhum modelo ABRASF aceita data e hora em DataEmissao e Competencia"},
    {"Siam 2.00", "a Siam não publica schema, e nenhum modelo ABRASF declara o namespace http://www.siam.com.br/siam/nfse.xsd"},
    {"Sigep 2.00", "a Sigep não publica schema, e nenhum modelo ABRASF aceita o bloco credenciais das suas mensagens"},
    {"SmarAPD 1.00", "o schema publicado da SmarAPD (WSEntradaNfd.xsd) não aceita os elementos tppessoa e numeroendereco e exige o elemento unidade em cada item"},
    {"Tecnos 2.01", "o schema publicado da Tecnos exige o grupo ConstrucaoCivil antes do elemento RegimeEspecialTributacao, e não há schema publicado das suas consultas por RPS, por faixa e de serviços prestados"},
    {"Tinus 1.02", "a Tinus não publica o schema nfse.xsd da versão 1.02"},
};

}  // namespace

std::span<const TProvedorSemEsquemaNFSe> ProvedoresSemEsquemaNFSe() { return kSemEsquema; }

std::string NomeDaLinhaNFSe(TnfseProvedor AProvedor, TVersaoNFSe AVersao, bool AAPIPropria) {
  return NomeDoProvedor(AProvedor) + " " + VersaoNFSeParaStr(AVersao) + (AAPIPropria ? " API" : "");
}

const char* MotivoSemEsquemaNFSe(TnfseProvedor AProvedor, TVersaoNFSe AVersao, bool AAPIPropria) {
  const std::string linha = NomeDaLinhaNFSe(AProvedor, AVersao, AAPIPropria);
  for (const TProvedorSemEsquemaNFSe& p : kSemEsquema)
    if (linha == p.linha) return p.motivo;
  return nullptr;
}

std::string MensagemSemEsquemaNFSe(const std::string& ALinha, const std::string& AMotivo) {
  return "O provedor " + ALinha + " ainda não pode ser usado por falta de um schema publicado que aceite o pedido: " +
         AMotivo + " (veja docs/not-yet.md)";
}

}  // namespace orvo::nfse
