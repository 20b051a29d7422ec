// ecf/ecf_rodape.cpp — the coupon footer and the consumer.
#include "ecf/ecf_rodape.h"

#include "ecf/ecf_erros.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

int TORVORodapeAbastecimentos::Add(std::unique_ptr<TORVORodapeAbastecimento> item) {
  FItens.push_back(std::move(item));
  return Count() - 1;
}

void TORVORodapeAbastecimentos::Insert(int indice, std::unique_ptr<TORVORodapeAbastecimento> item) {
  if (indice < 0 || indice > Count()) throw rtl::EListError::IndexOutOfBounds(indice);
  FItens.insert(FItens.begin() + indice, std::move(item));
}

TORVORodapeAbastecimento* TORVORodapeAbastecimentos::New() {
  FItens.push_back(std::make_unique<TORVORodapeAbastecimento>());
  return FItens.back().get();
}

TORVORodapeAbastecimento& TORVORodapeAbastecimentos::operator[](int indice) const {
  if (indice < 0 || indice >= Count()) throw rtl::EListError::IndexOutOfBounds(indice);
  return *FItens[static_cast<size_t>(indice)];
}

void TORVORodapeAbastecimentos::SetItem(int indice, std::unique_ptr<TORVORodapeAbastecimento> item) {
  if (indice < 0 || indice >= Count()) throw rtl::EListError::IndexOutOfBounds(indice);
  FItens[static_cast<size_t>(indice)] = std::move(item);
}

void TOrvoECFRodape::SetMD5(const std::string& AValue) {
  if (AValue == FMD5) return;
  const std::string maiusculo = rtl::Utf8UpperCase(AValue.substr(0, 5));
  if (maiusculo.rfind("MD-5:", 0) == 0)
    FMD5 = AValue.substr(5);
  else if (maiusculo.rfind("MD5:", 0) == 0)
    FMD5 = AValue.substr(4);
  else if (maiusculo.rfind("MD5", 0) == 0)
    FMD5 = AValue.substr(3);
  else
    FMD5 = AValue;
}

void TOrvoECFRodape::Clear() {
  Dav.clear();
  DavFarm.clear();
  DavOs.clear();
  PreVenda.clear();
  NF.clear();
  Restaurante.Imprimir = false;
  Restaurante.CER = 0;
  Restaurante.COO = 0;
  Restaurante.ECF = 0;
  NotaLegalDF.ValorICMS = 0;
  NotaLegalDF.ValorISS = 0;
  Imposto.ValorAproximado = 0;
  Imposto.ValorAproximadoFederal = 0;
  Imposto.ValorAproximadoEstadual = 0;
  Imposto.ValorAproximadoMunicipal = 0;
  Imposto.Fonte.clear();
  Imposto.Chave.clear();
  Imposto.ModoCompacto = false;
}

void TOrvoECFConsumidor::Zera() {
  FNome.clear();
  FEndereco.clear();
  FDocumento.clear();
  FEnviado = false;
}

void TOrvoECFConsumidor::AtribuiConsumidor(const std::string& CPF_CNPJ, const std::string& Nome,
                                           const std::string& Endereco) {
  const std::string documento = rtl::Trim(CPF_CNPJ);
  const std::string nome = rtl::Trim(Nome);
  const std::string endereco = rtl::Trim(Endereco);
  if (documento.empty()) throw EOrvoECFErro(kMsgCPFNaoInformado);
  if (nome.empty() && !endereco.empty()) throw EOrvoECFErro(kMsgEnderecoSemNome);
  FDocumento = documento;
  FNome = nome;
  FEndereco = endereco;
  FEnviado = false;
}

}  // namespace orvo::ecf
